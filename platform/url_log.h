// Addresses in log lines. An address may carry a secret in its query or
// fragment (an open-API call's access token, an OAuth redirect's code, a
// signed download's signature); a log line keeps the address's shape and
// the length of such a value, never the value.
#pragma once

#include <string>
#include <string_view>

namespace lb {

// True for a parameter name that holds a secret: any name containing
// token, key, code, sign, secret, pass, pwd, session or ticket, in any
// case ("access_token", "openkey", "sig" is not one, "signature" is).
bool IsSecretParameter(std::string_view name);

// `url` with the value of every secret parameter of its query and fragment
// replaced by "(N bytes)"; the rest as it was. Every address a log line
// shows goes through this.
std::string UrlForLog(std::string_view url);

}  // namespace lb
