/*
 * Turns the texts of a message's buttons and content parts into compact JSON strings. Constructors
 * move their arguments into const members, and parserToJsonString later checks the required ones,
 * builds an object and passes it through Compact. An empty required text ends in a log line and an
 * empty string instead of JSON. Content parts also hand back their message type through a
 * reference that is written on the successful path alone, so a caller has to look at the returned
 * text before using the type.
 */
#include "sdk/game/nr_message_parts.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "sdk/game/orvik_logger.h"

namespace {

// The lines carry each operation's full signature, as the SDK's other
// lines carry their operation's name.
void Log(const char* signature, const char* what) {
  // The two texts are joined by "*** ", so building a ButtonApp ends with the line
  // "ButtonApp::ButtonApp(std::string, std::string)*** ButtonApp".
  OrvikLogger::sharedInstance()->orvikLog(std::string(signature) + "*** " + what);
}

// Invalid UTF-8 from a caller becomes U+FFFD rather than an exception.
std::string Compact(const nlohmann::json& j) { return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }

}  // namespace

// ---------------------------------------------------------------- buttons

NRMessageButton::NRMessageButton(std::string n) : name(std::move(n)) {
  // The base is built before the derived constructor's body runs, so this line comes before the
  // derived button's own; on destruction the order is reversed.
  Log("NRMessageButton::NRMessageButton(std::string)", "NRMessageButton");
}
NRMessageButton::~NRMessageButton() { Log("virtual NRMessageButton::~NRMessageButton()", "~NRMessageButton"); }

ButtonApp::ButtonApp(std::string n, std::string ext) : NRMessageButton(std::move(n)), messageExt(std::move(ext)) {
  Log("ButtonApp::ButtonApp(std::string, std::string)", "ButtonApp");
}
ButtonApp::~ButtonApp() { Log("virtual ButtonApp::~ButtonApp()", "~~ButtonApp"); }

std::string ButtonApp::parserToJsonString() {
  // Only emptiness is tested: a name of blanks passes and is sent as it is.
  if (name.empty() || messageExt.empty()) {
    Log("virtual std::string ButtonApp::parserToJsonString()", "buttonApp param empty, cannot parser");
    return "";
  }
  // The library keeps object keys sorted, so name "Go" and extension "x" give
  // {"app":{"message_ext":"x"},"name":"Go","type":"app"}, whatever the order written here.
  return Compact({{"type", "app"}, {"name", name}, {"app", {{"message_ext", messageExt}}}});
}

ButtonWebview::ButtonWebview(std::string n, std::string u) : NRMessageButton(std::move(n)), url(std::move(u)) {
  Log("ButtonWebview::ButtonWebview(std::string, std::string)", "ButtonWebview");
}
ButtonWebview::~ButtonWebview() { Log("virtual ButtonWebview::~ButtonWebview()", "~ButtonWebview"); }

std::string ButtonWebview::parserToJsonString() {
  if (name.empty() || url.empty()) {
    Log("virtual std::string ButtonWebview::parserToJsonString()", "buttonwebview param empty, cannot parser");
    return "";
  }
  // The type value is "web" but the nested object's key is "webview"; the two must not be unified.
  return Compact({{"type", "web"}, {"name", name}, {"webview", {{"url", url}}}});
}

ButtonRankView::ButtonRankView(std::string n, std::string t, std::string b, std::string ext)
    : NRMessageButton(std::move(n)), title(std::move(t)), buttonName(std::move(b)), messageExt(std::move(ext)) {
  Log("ButtonRankView::ButtonRankView(std::string, std::string, std::string, std::string)", "ButtonRankView");
}
ButtonRankView::~ButtonRankView() { Log("virtual ButtonRankView::~ButtonRankView()", "~ButtonRankView"); }

std::string ButtonRankView::parserToJsonString() {
  if (name.empty() || title.empty() || buttonName.empty() || messageExt.empty()) {
    Log("virtual std::string ButtonRankView::parserToJsonString()", "buttonrankview param empty, cannot parser");
    return "";
  }
  // As with the web button, the type value "rank" and the nested key "rankview" differ.
  return Compact({{"type", "rank"},
                  {"name", name},
                  {"rankview", {{"title", title}, {"button_name", buttonName}, {"message_ext", messageExt}}}});
}

// ---------------------------------------------------------------- contents

NRMessageTypeInfo::NRMessageTypeInfo(std::string p) : pictureUrl(std::move(p)) {
  Log("NRMessageTypeInfo::NRMessageTypeInfo(std::string)", "NRMessageTypeInfo");
}
NRMessageTypeInfo::~NRMessageTypeInfo() {
  Log("virtual NRMessageTypeInfo::~NRMessageTypeInfo()", "~NRMessageTypeInfo");
}

// Both sizes are plain ints, so swapped arguments compile without a word: (p, 100, 200) means
// height 100 and width 200.
TypeInfoImage::TypeInfoImage(std::string p, int h, int w) : NRMessageTypeInfo(std::move(p)), height(h), width(w) {
  Log("TypeInfoImage::TypeInfoImage(std::string, int, int)", "TypeInfoImage");
}
TypeInfoImage::~TypeInfoImage() { Log("virtual TypeInfoImage::~TypeInfoImage()", "~TypeInfoImage"); }

std::string TypeInfoImage::parserToJsonString(eNRMessageType& type) {
  // The sizes are not checked; a zero or negative one is written out as given.
  if (pictureUrl.empty()) {
    Log("virtual std::string TypeInfoImage::parserToJsonString(eNRMessageType &)",
        "typeinfoimage empty cannot parser");
    return "";
  }
  type = eNRMessageType_Image;
  return Compact({{"picurl", pictureUrl}, {"width", width}, {"height", height}});
}

// The picture and sizes go up through TypeInfoImage, so building one video part logs three lines,
// from the root class down.
TypeInfoVideo::TypeInfoVideo(std::string p, int h, int w, std::string m)
    : TypeInfoImage(std::move(p), h, w), mediaUrl(std::move(m)) {
  Log("TypeInfoVideo::TypeInfoVideo(std::string, int, int, std::string)", "TypeInfoVideo");
}
TypeInfoVideo::~TypeInfoVideo() { Log("virtual TypeInfoVideo::~TypeInfoVideo()", "~TypeInfoVideo"); }

std::string TypeInfoVideo::parserToJsonString(eNRMessageType& type) {
  if (pictureUrl.empty() || mediaUrl.empty()) {
    Log("virtual std::string TypeInfoVideo::parserToJsonString(eNRMessageType &)",
        "typeinfovideo empty cannot parser");
    return "";
  }
  type = eNRMessageType_Video;
  return Compact({{"picurl", pictureUrl}, {"width", width}, {"height", height}, {"mediaurl", mediaUrl}});
}

TypeInfoLink::TypeInfoLink(std::string icon, std::string u) : NRMessageTypeInfo(std::move(icon)), url(std::move(u)) {
  Log("TypeInfoLink::TypeInfoLink(std::string, std::string)", "TypeInfoLink");
}

std::string TypeInfoLink::parserToJsonString(eNRMessageType& type) {
  // pictureUrl holds the icon here, so a link without an icon is refused as well.
  if (pictureUrl.empty() || url.empty()) {
    Log("virtual std::string TypeInfoLink::parserToJsonString(eNRMessageType &)",
        "typeinfolink param empty cannot parser");
    return "";
  }
  type = eNRMessageType_Link;
  return Compact({{"url", url}, {"iconurl", pictureUrl}});
}
