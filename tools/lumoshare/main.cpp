// lumoshare: one share through the Lumo share SDK, as the game sends it,
// for a person or a test to watch.
//
//   lumoshare --data-dir D [--bundle-dir B] [--dev-apps lumo[=cancel]]
//             --kind text|news|image|audio|friend|bind
//             [--title T] [--desc S] [--url U] [--preview-url U] [--image FILE] [--open-id ID]
//
// It registers as the game does (app id and callback scheme from the
// bundle's information file), sends the share through
// LumoApiInterface::sendReq, runs frames until a reply or 10 s, and prints
//   send code N
//   opened <url>              (base64 query values decoded)
//   board <name> <bytes>      (each board the run wrote; "general:<type>" for the general board)
//   onResp result R           (or "no reply")
// Exit status 0 when a result arrived, 1 when none did, 2 for bad options.
// http(s) openings (the web share page) are printed, not handed to a browser.
#include <limits.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "devapps/dev_apps.h"
#include "devapps/lumo_app_share.h"
#include "platform/app_info.h"
#include "platform/http.h"
#include "platform/pasteboard.h"
#include "platform/paths.h"
#include "platform/timers.h"
#include "platform/url_router.h"
#include "sdk/social1/lumo_api.h"
#include "sdk/social1/lumo_api_url.h"
#include "sdk/social1/lumo_pasteboard.h"
#include "sdk/social1/lumo_policy.h"

namespace {

// Options as parsed. An empty string means the option was not given; openId alone starts with a
// value, so --kind friend works without --open-id.
struct Options {
  std::string dataDir, bundleDir, kind, title, desc, url, previewUrl, image, openId = "friend-openid";
  std::vector<devapps::AppChoice> apps;
};

// Prints the reason and the option list to stderr and gives back 2, so main can end with "return
// Usage(...)".
int Usage(const char* why) {
  std::fprintf(stderr,
               "lumoshare: %s\n"
               "usage: lumoshare --data-dir D [--bundle-dir B] [--dev-apps lumo[=cancel]]\n"
               "                 --kind text|news|image|audio|friend|bind\n"
               "                 [--title T] [--desc S] [--url U] [--preview-url U] [--image FILE] [--open-id ID]\n",
               why);
  return 2;
}

// readlink writes no terminator, so one byte of buf is held back for it. A binary at
// /opt/t/lumoshare gives "/opt/t"; one at /lumoshare gives "", which still works when main appends
// "/bundle".
std::string ExecutableDir() {
  char buf[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
  if (n <= 0) return ".";
  buf[n] = '\0';
  const std::string path(buf);
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

// nullopt means the file could not be opened; an empty file gives empty bytes instead.
std::optional<LumoBytes> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return LumoBytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The URL with its base64 values shown as text.
std::string Decoded(const std::string& url) {
  // Keys whose values are decoded for printing. The value of any other key is printed as it stands
  // in the URL.
  static const char* kTexts[] = {"title", "description", "thirdAppDisplayName", "url", "previewimageUrl",
                                 "flashurl", "file_data", "addfriend_remark", "addfriend_displayname",
                                 "displayName"};
  const size_t q = url.find('?');
  if (q == std::string::npos) return url;
  std::string out = url.substr(0, q + 1);
  const std::string query = url.substr(q + 1);
  bool text = false;
  // Walks the pieces between '&' signs. Only the first '=' splits a piece, so base64 padding stays
  // in the value: "title=SGk=&x=1" comes out as "title=Hi&x=1". After the last piece, at is
  // query.size() + 1, which ends the loop.
  for (size_t at = 0; at <= query.size();) {
    size_t end = query.find('&', at);
    if (end == std::string::npos) end = query.size();
    const std::string piece = query.substr(at, end - at);
    const size_t eq = piece.find('=');
    std::string value = eq == std::string::npos ? "" : piece.substr(eq + 1);
    if (eq != std::string::npos) {
      const std::string key = piece.substr(0, eq);
      text = false;
      for (const char* k : kTexts) text = text || key == k;
      // A value that does not decode is shown raw rather than dropped.
      if (text) value = LumoOpenApiUtility::UTF8StringWithBase64String(value).value_or(value);
      out += key + "=" + value;
    } else {
      out += piece;
    }
    if (end < query.size()) out += "&";
    at = end + 1;
  }
  return out;
}

// Each string serves both as a board's name and as the data type looked up on that board and on
// the general one.
const char* const kBoards[] = {LumoApiDatastore::kRegistryBoard, LumoApiDatastore::kAdItemsBoard,
                               LumoApiDatastore::kApiMessageBoard, LumoApiDatastore::kLargeDataBoard};

// Snapshot of the boards, taken by main before and after the send. Missing boards and missing data
// are stored as nullopt, so both snapshots have the same keys and before.at(name) in main always
// finds its entry.
std::map<std::string, std::optional<LumoBytes>> Boards() {
  std::map<std::string, std::optional<LumoBytes>> out;
  for (const char* name : kBoards) {
    lb::Pasteboard* board = lb::Pasteboard::Named(name, false);
    out[name] = board != nullptr ? board->DataForType(name) : std::nullopt;
    out[std::string("general:") + name] = lb::Pasteboard::General().DataForType(name);
  }
  return out;
}

// Builds the share content for o.kind. The image is read first whatever the kind, so an unreadable
// --image gives null even for a text share.
std::shared_ptr<LumoApiObject> MakeObject(const Options& o) {
  LumoBytes picture;
  if (!o.image.empty()) {
    std::optional<LumoBytes> bytes = ReadFile(o.image);
    if (!bytes) {
      std::fprintf(stderr, "lumoshare: cannot read %s\n", o.image.c_str());
      return nullptr;
    }
    picture = std::move(*bytes);
  }
  // Shared by news and audio, so that the preview URL is set in one place at the end; the other
  // kinds return before it is used.
  std::shared_ptr<LumoApiURLObject> link;
  // Text content has a single string: the description wins, and the title is used only when the
  // description is empty.
  if (o.kind == "text") return LumoApiTextObject::objectWithText(o.desc.empty() ? o.title : o.desc);
  if (o.kind == "image") return LumoApiImageObject::objectWithData(picture, {}, o.title, o.desc);
  if (o.kind == "friend") {
    auto f = LumoApiAddFriendObject::objecWithOpenID(o.openId);
    f->title = o.title;
    f->description = o.desc;
    return f;
  }
  if (o.kind == "bind") return LumoApiGameBindingGroupObject::objectWithGameConsortium(o.title, "u1", "z1", o.desc);
  if (o.kind == "news") {
    link = LumoApiNewsObject::objectWithURL(o.url, o.title, o.desc, picture);
  } else if (o.kind == "audio") {
    auto audio = LumoApiAudioObject::objectWithURL(o.url, o.title, o.desc, picture);
    audio->flashURL = o.url;
    link = std::move(audio);
  } else {
    return nullptr;
  }
  link->previewImageURL = o.previewUrl;
  return link;
}

// Receives what handleOpenURL reports. result stays empty until onResp runs; main's loop stops on
// it and the exit status depends on it.
class Replies : public LumoApiInterfaceDelegate {
 public:
  void onReq(const LumoBaseReq& request) override { std::printf("onReq type %d\n", request.type); }
  void onResp(const LumoBaseResp& response) override {
    result = response.result;
    std::printf("onResp result %s\n", response.result.c_str());
  }
  std::optional<std::string> result;
};

}  // namespace

int main(int argc, char** argv) {
  Options o;
  // Every option takes a value, so arguments are consumed in pairs and the next word is taken as
  // the value even if it starts with "--". A lone last word is reported as missing its value
  // before its name is checked.
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) return Usage(("missing value of " + arg).c_str());
    const std::string v = argv[++i];
    if (arg == "--data-dir") o.dataDir = v;
    else if (arg == "--bundle-dir") o.bundleDir = v;
    else if (arg == "--kind") o.kind = v;
    else if (arg == "--title") o.title = v;
    else if (arg == "--desc") o.desc = v;
    else if (arg == "--url") o.url = v;
    else if (arg == "--preview-url") o.previewUrl = v;
    else if (arg == "--image") o.image = v;
    else if (arg == "--open-id") o.openId = v;
    else if (arg == "--dev-apps") {
      std::string why;
      if (!devapps::ParseDevApps(v, &o.apps, &why)) return Usage(why.c_str());
    } else {
      return Usage(("unknown option " + arg).c_str());
    }
  }
  if (o.dataDir.empty()) return Usage("--data-dir is required");
  static const char* kKinds[] = {"text", "news", "image", "audio", "friend", "bind"};
  bool known = false;
  for (const char* k : kKinds) known = known || o.kind == k;
  if (!known) return Usage("--kind is text, news, image, audio, friend or bind");

  const std::string bundle = o.bundleDir.empty() ? ExecutableDir() + "/bundle" : o.bundleDir;
  // The bundle is tested first, so a wrong bundle path does not leave a new data folder behind.
  if (!lb::DirExists(bundle) || !lb::MakeDirs(o.dataDir)) return Usage("no bundle folder, or the data folder cannot be made");
  lb::SetBundleDir(bundle);
  lb::SetDataDir(o.dataDir);
  if (!lb::EnsureDataFolders()) return 1;

  // The router callbacks below keep references to opened and replies, so both are declared outside
  // the block that runs the share.
  std::vector<std::string> opened;
  for (const char* web : {"http", "https"})
    lb::UrlRouter::Register(web, [&opened](const std::string& url) { opened.push_back(url); });
  Replies replies;
  lb::UrlRouter::SetIncomingHandler([&replies](const std::string& url) {
    return LumoApiInterface::handleOpenURL(url, &replies);
  });
  int exitCode = 1;
  {
    devapps::DevApps apps(o.apps);
    // Taken before registration and sending, so data left on the boards by an earlier run is not
    // reported, while anything registration writes is.
    const auto before = Boards();

    ZRAppidConvert convert;
    // The one LumoAppID from the information file yields both ids registered below.
    if (!convert.InitWithAppId(lb::AppInfo::String("LumoAppID"))) return Usage("the information file has no usable LumoAppID");
    LumoApi::registerLumoConnectAppId(convert.GetConnectionAppId().value_or(""));
    LumoApi::registerPluginWithId(convert.GetMLumoAppId().value_or(""));

    std::shared_ptr<LumoApiObject> object = MakeObject(o);
    if (object) object->cflag = 2;
    auto request = SendMessageToLumoReq::reqWithContent(object);
    // The send code is only printed; the exit status rests on whether a reply comes.
    const int code = LumoApiInterface::sendReq(request.get());
    std::printf("send code %d\n", code);

    size_t shown = 0;
    // Prints openings not yet shown, from two lists: those caught by the http and https handlers,
    // and those recorded by LumoShareTaker. Each list has its own cursor, so calling this every
    // round repeats nothing.
    const auto show = [&] {
      for (; shown < opened.size(); ++shown) std::printf("opened %s\n", Decoded(opened[shown]).c_str());
      static size_t taken = 0;
      const auto& all = devapps::LumoShareTaker::Taken();
      for (; taken < all.size(); ++taken) std::printf("opened %s\n", Decoded(all[taken].url).c_str());
    };
    // steady_clock keeps the 10 s limit right even if the system time is changed during the run.
    const auto start = std::chrono::steady_clock::now();
    while (!replies.result && std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
      lb::Timers::Main().Run();
      lb::http::Pump();
      apps.BeforeFrame();
      // Runs before DeliverPosted so that openings already made are printed ahead of an onResp
      // line the delivery causes.
      show();
      lb::UrlRouter::DeliverPosted();
      // Piped output is buffered, so without the flush a watching test would see the lines late.
      std::fflush(stdout);
      if (replies.result) break;
      // Nothing more can come without the app and with no fetch running.
      if (o.apps.empty() && lb::http::RunningCount() == 0 && lb::Timers::Main().Count() == 0) break;
      // 16 ms is roughly one frame at 60 per second, so the 10 s limit allows at most about 625
      // rounds.
      std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    // Catches openings made after the last round's show, such as during DeliverPosted.
    show();
    const auto after = Boards();
    // Reports boards that hold data differing from the first snapshot. A board that was emptied,
    // or rewritten with the same bytes, prints nothing.
    for (const auto& [name, bytes] : after)
      if (bytes && bytes != before.at(name)) std::printf("board %s %zu\n", name.c_str(), bytes->size());
    if (!replies.result) std::printf("no reply\n");
    // Any result counts as success here, whatever its value, so a cancelled share that is answered
    // also exits 0.
    exitCode = replies.result ? 0 : 1;
  }
  // The handler refers to replies, which is destroyed when main returns, so it is removed first.
  lb::UrlRouter::SetIncomingHandler(nullptr);
  return exitCode;
}
