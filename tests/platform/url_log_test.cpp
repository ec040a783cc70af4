// Addresses in log lines keep their shape and lose their secrets, and a
// server on this machine counts as reachable whatever the interfaces say.
#include "platform/url_log.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/services.h"

namespace {

TEST(UrlForLog, SecretValuesBecomeTheirLengthsAndTheRestStays) {
  struct Case {
    const char* url;
    const char* logged;
  } cases[] = {
      {"http://127.0.0.1:9/lumo/user/get_simple_userinfo?access_token=lumoat_0123456789abcdef&openid=lumo42&"
       "oauth_consumer_key=100000001",
       "http://127.0.0.1:9/lumo/user/get_simple_userinfo?access_token=(23 bytes)&openid=lumo42&"
       "oauth_consumer_key=(9 bytes)"},
      // A redirect's fragment, a code, a signature, a password, any case.
      {"auth://done#access_token=abc&state=s&Code=12345", "auth://done#access_token=(3 bytes)&state=s&Code=(5 bytes)"},
      {"https://h/p?a=1&sign=ff00;PassWord=hunter2&sessionId=x#frag=1&token=zz",
       "https://h/p?a=1&sign=(4 bytes);PassWord=(7 bytes)&sessionId=(1 bytes)#frag=1&token=(2 bytes)"},
      // Nothing to hide, or nothing after the mark.
      {"http://127.0.0.1:9/res/icon/item/12.png", "http://127.0.0.1:9/res/icon/item/12.png"},
      {"http://h/p?", "http://h/p?"},
      {"http://h/p?flag&key=", "http://h/p?flag&key=(0 bytes)"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(lb::UrlForLog(c.url), c.logged) << c.url;
}

TEST(ServerReachable, ALocalServerIsReachableWithoutAnyInterface) {
  struct Case {
    const char* address;
    bool withoutNetwork, withNetwork;
  } cases[] = {
      {"127.0.0.1:39103", true, true},
      {"http://127.0.0.1:39102/lumo", true, true},
      {"https://LOCALHOST/x", true, true},
      {"http://[::1]:8080/", true, true},
      {"127.4.5.6", true, true},
      // A name is not an address: this machine only by its loopback address.
      {"http://127.example.com/", false, true},
      {"127.0.0.1.example:80", false, true},
      {"http://[::2]/", false, true},
      {"lumo.example:443", false, true},
      {"https://192.0.2.1/lumo?x=127.0.0.1", false, true},
      {"http://user@127.0.0.1/", true, true},
      {"", false, true},  // no server named: the interfaces decide
  };
  for (const Case& c : cases) {
    SetReachabilityForTesting(0);
    EXPECT_EQ(IsServerReachable(c.address), c.withoutNetwork) << c.address;
    SetReachabilityForTesting(1);
    EXPECT_EQ(IsServerReachable(c.address), c.withNetwork) << c.address;
  }
  SetReachabilityForTesting(-1);
}

}  // namespace
