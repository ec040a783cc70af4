// The game SDK's facade: creation, the stored logins and their tokens, the
// login from the stored record, the observer's replay, permissions, the
// guest items and the facade's small answers.
#include <sys/stat.h>

#include "sdk/game/kf_extension.h"
#include "sdk/game/lq_common_methods.h"
#include "sdk/game/keychain_item_wrapper.h"
#include "sdk_fixture.h"

namespace sdktest {
namespace {

using Calls = std::vector<std::string>;

// These record tests need no fixture: they convert between a login and its table row without
// touching storage.
TEST(LoginRecords, FreshAndWithoutTokensBothWays) {
  const LoginRet fresh;
  EXPECT_EQ(fresh.flag, -1);
  EXPECT_EQ(fresh.platform, 0);
  EXPECT_TRUE(fresh.desc.empty() && fresh.open_id.empty() && fresh.user_id.empty() && fresh.pf.empty() &&
              fresh.pf_key.empty() && fresh.token.empty());

  const nlohmann::json row = LQAuthRecord::LoginRetToDict(fresh);
  // A login without tokens still writes the three access token columns, with -1 and an empty
  // value, whereas the refresh and pay columns are left out. So the way back is not symmetric: no
  // token goes in and one placeholder token comes out.
  EXPECT_EQ(row["accessTokenType"], -1);
  EXPECT_EQ(row["accessTokenValue"], "");
  EXPECT_EQ(row["accessTokenExpiration"], -1);
  EXPECT_FALSE(row.contains("refreshTokenValue") || row.contains("payTokenValue"));
  LoginRet back;
  LQAuthRecord::FillLoginRetFromDict(row, back);
  ASSERT_EQ(back.token.size(), 1u) << "the access token is always read back";
  EXPECT_EQ(back.token[0].type, -1);
  EXPECT_EQ(back.token[0].expiration, -1);
  EXPECT_EQ(back.flag, -1);
}

TEST(LoginRecords, ExpirationsBeyondThirtyTwoBitsAndBadFields) {
  LoginRet r;
  r.platform = ePlatform_NR;
  r.open_id = "N";
  // Both NR times are above 4294967296, the range of 32 bits; 5000000000 cut to 32 bits would come
  // back as 705032704.
  r.token = {{eToken_NRAccess, "a", 5000000000LL}, {eToken_NRRefresh, "r", 6000000000LL}, {eToken_LumoPay, "", 1}};
  LoginRet back;
  LQAuthRecord::FillLoginRetFromDict(LQAuthRecord::LoginRetToDict(r), back);
  ASSERT_EQ(back.token.size(), 2u) << "an empty pay token is not stored";
  EXPECT_EQ(back.token[0].expiration, 5000000000LL);
  EXPECT_EQ(back.token[1].type, eToken_NRRefresh);
  EXPECT_EQ(back.token[1].expiration, 6000000000LL);

  // A row of the wrong kinds reads as the defaults.
  LoginRet bad;
  // Each field here has a kind its column should not have: a number as text, text as a number,
  // null, a list, an object and a boolean. Reading must not throw.
  LQAuthRecord::FillLoginRetFromDict({{"openId", 7}, {"flag", "x"}, {"platform", nullptr}, {"pf", {1}},
                                      {"accessTokenValue", {{"a", 1}}}, {"refreshTokenValue", true}},
                                     bad);
  // A number is accepted for a text field and written out as its digits.
  EXPECT_EQ(bad.open_id, "7");
  // Text that is no number reads as 0, not as the -1 that a fresh login starts with.
  EXPECT_EQ(bad.flag, 0);
  EXPECT_EQ(bad.platform, 0);
  EXPECT_EQ(bad.pf, "");
  // The unusable refresh value adds no token, while the access token is there even though its
  // value had to be emptied.
  ASSERT_EQ(bad.token.size(), 1u);
  EXPECT_EQ(bad.token[0].value, "");
}

TEST_F(SdkTest, TokenChecksAsOneTable) {
  struct Case {
    const char* name;
    LoginRet login;
    int flag;
    bool valid;
  };
  // Both times hang on the fixture's clock, so the cases do not depend on when the test runs.
  const int64_t past = now - 1, future = now + 100;
  // An NR login stays valid while either its access or its refresh token is usable, and an expired
  // refresh token sets the flag last. For Lumo the tokens are read in order and the access token
  // ends the check, so an expired pay token counts only when it comes first, and then changes the
  // flag but not the result. A guest token is still good in the second it expires: now against now
  // passes, now - 1 does not.
  const Case cases[] = {
      {"NR access valid, refresh expired", Login(1, "n", {{3, "a", future}, {5, "r", past}}), 2008, true},
      {"NR access expired, refresh valid", Login(1, "n", {{3, "a", past}, {5, "r", future}}), 2007, true},
      {"NR both expired: the refresh flag wins", Login(1, "n", {{3, "a", past}, {5, "r", past}}), 2008, false},
      {"NR empty access value", Login(1, "n", {{3, "", future}, {5, "r", future}}), 2007, true},
      {"Lumo access expired", Login(2, "l", {{1, "a", past}, {2, "p", future}}), 1006, false},
      {"Lumo pay after access is not looked at", Login(2, "l", {{1, "a", future}, {2, "p", past}}), 0, true},
      {"Lumo pay before access", Login(2, "l", {{2, "p", past}, {1, "a", future}}), 1007, true},
      {"guest token expiring this second", Login(5, "g", {{6, "t", now}}), 0, true},
      {"guest token a second late", Login(5, "g", {{6, "t", now - 1}}), 4001, false},
      {"guest without a token", Login(5, "g", {}), 0, false},
      {"platform 0", Login(0, "x", {{6, "t", future}}), 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The check writes its finding into the login it is given, so it works on a copy of the
    // constant case.
    LoginRet login = c.login;
    EXPECT_EQ(LQAuthRecord::CheckTokens(login), c.valid);
    EXPECT_EQ(login.flag, c.flag);
  }
}

TEST_F(SdkTest, LoginWithTheStoredRecordAsOneTable) {
  struct Case {
    const char* name;
    // No value means that nothing is stored before the login is tried.
    std::optional<LoginRet> stored;
    Calls requests;
    int delivered;  // -100: nothing
    int platform;
  };
  const int64_t past = now - 10, future = now + 1000;
  // A guest is answered at once from the record, without a request. An NR login with flag 0 or
  // 2005 goes to the server first, so nothing is delivered yet, and an expired NR access token
  // leads to a renewal. An expired NR refresh token fails with -2 even beside a good access token,
  // although the token check above calls that same login valid.
  const Case cases[] = {
      {"none", std::nullopt, {}, -2, 0},
      {"guest", Login(5, "g", {{6, "t", future}}), {}, 0, 5},
      {"expired guest", Login(5, "g", {{6, "t", past}}), {}, 4001, 5},
      {"NR access expired", Login(1, "n", {{3, "a", past}, {5, "r", future}}), {"updateNRTokenWithRefresh 6015"},
       -100, 0},
      {"NR refresh expired", Login(1, "n", {{3, "a", future}, {5, "r", past}}), {}, -2, 1},
      {"Lumo access expired", Login(2, "l", {{1, "a", past}}), {}, -2, 2},
      {"valid NR", Login(1, "n", {{3, "a", future}, {5, "r", future}}), {"checkOrvikToken"}, -100, 0},
      {"renewed NR", Login(1, "n", {{3, "a", future}}, 2005), {"checkOrvikToken"}, -100, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one database, so the platform object, the stored platform and the three
    // login tables are all put back first. Otherwise the "none" case would depend on what ran
    // before it.
    LQPlatform::ResetForTesting();
    Defaults().SetInt("currentPlatformType", 0);
    for (OrvikDBHelper* t : std::initializer_list<OrvikDBHelper*>{NRDBHelper::shareInstance(), LumoDBHelper::shareInstance(),
                                                                  GuestDBHelper::shareInstance()})
      t->deleteWith(nullptr);
    if (c.stored) Store(*c.stored);
    // Cleared after the store, so that the list holds just the requests made from here on.
    server_.calls.clear();
    observer_.logins.clear();
    Sdk()->LQSetObserver(&observer_);
    Sdk()->LQLoginWithLocalRecord();
    EXPECT_EQ(server_.calls, c.requests);
    if (c.delivered == -100) {
      EXPECT_TRUE(observer_.logins.empty());
      continue;
    }
    ASSERT_EQ(observer_.logins.size(), 1u);
    EXPECT_EQ(observer_.logins[0].flag, c.delivered);
    // A failed login still names the platform of the record it came from; with no record it is 0.
    EXPECT_EQ(observer_.logins[0].platform, c.platform);
    if (c.delivered == -2) {
      // The text says "authorization failed".
      EXPECT_EQ(observer_.logins[0].desc, "授权失败");
    }
  }
  // Without an observer nothing is heard, and nothing breaks.
  LQPlatform::ResetForTesting();
  // The reset above also took the observer away, so this runs the "no answer to give" path with
  // nobody to tell.
  Sdk()->LQLoginWithLocalRecord();
}

TEST_F(SdkTest, CreationReadsThePlatformAndClearsTheRunsDefaults) {
  // These values are planted before the first Sdk() call, because creating the facade is what
  // reads the platform and clears the rest.
  Defaults().SetInt("currentPlatformType", 2);
  for (const char* key : {"LQ_PF", "LQ_PfKey", "LQ_PlatformId", "currentReportOpenId"}) Defaults().SetString(key, "x");
  Defaults().SetBool("LQLocalLogReport", true);
  Defaults().SetString("current_openid", "player");
  Info("<key>CHANNEL_KELPIE</key><string>77</string>");
  // The first use creates the facade, which takes the platform from the stored default.
  EXPECT_EQ(Sdk()->CurrentPlatform(), 2);
  EXPECT_EQ(Sdk()->Permission(), 0x00FFFFFF);
  for (const char* key : {"LQ_PF", "LQ_PfKey", "LQ_PlatformId", "currentReportOpenId"})
    EXPECT_FALSE(Defaults().Contains(key)) << key;
  EXPECT_FALSE(Defaults().GetBool("LQLocalLogReport"));
  // Crash and analytics reporting are set up with the Lumo id's key.
  EXPECT_EQ(AnalyticsInterface::AppKey(), std::string("i") + kLumoId);
  // The user id for analytics comes from the current_openid default, which creation reads and does
  // not need a login for.
  EXPECT_EQ(AnalyticsInterface::UserId(), "player");
  EXPECT_TRUE(CrashReporter::sharedInstance()->installed());
  EXPECT_EQ(CrashReporter::sharedInstance()->appKey(), std::string("i") + kLumoId);
  EXPECT_EQ(CrashReporter::GetExtraTextHook(), &ExtCrashMessage);
  EXPECT_EQ(ZedaConfig::getInstance()->channel, "77");
  // The start call comes last, after the channel and the other settings are in place.
  EXPECT_EQ(Zeda::Calls().back(), "start 1.4.2");

  // The crash hook asks the observer for its text.
  Sdk()->LQSetObserver(&observer_);
  observer_.crashText = "StageType=25";
  // The hook returns 1 once it has attached the observer's text to the report.
  EXPECT_EQ(ExtCrashMessage(), 1);
  EXPECT_EQ(CrashReporter::sharedInstance()->attachLog(), "StageType=25");
  Sdk()->LQEnableCrashReport(false, true);
  EXPECT_FALSE(CrashReporter::sharedInstance()->installed());
  EXPECT_TRUE(ZedaConfig::getInstance()->autoExceptionCaught);
}

TEST_F(SdkTest, TheStoredLoginIsTheCurrentPlatformsNewestRow) {
  Store(Login(1, "old", {{3, "a", now + 100}}));
  // The saved rows are stamped with this clock, so moving it makes "new" the later of the two.
  // With equal stamps the choice between them would not be settled.
  now += 5;
  Store(Login(1, "new", {{3, "a", now + 100}}));
  Store(Login(2, "lumo", {{1, "a", now + 100}}));
  LoginRet r;
  EXPECT_EQ(LQAuthRecord::LoadLoginRecord(r), 2) << "the last save set the platform";
  // Changing the platform moves the lookup to the other table; the rows themselves are not
  // touched.
  Sdk()->SetCurrentPlatform(1);
  // Loading fills the record it is given, so a fresh one is used to keep values of the previous
  // load out of the result.
  r = LoginRet{};
  EXPECT_EQ(LQAuthRecord::LoadLoginRecord(r), 1);
  EXPECT_EQ(r.open_id, "new");
  // Logging out sets the current platform to 0, and that alone makes the stored logins invisible.
  Sdk()->LQLogout();
  r = LoginRet{};
  EXPECT_EQ(Sdk()->LQGetLoginRecord(r), 0) << "platform 0 has no login, rows or not";
  // The record is left as it was created, with its initial -1.
  EXPECT_EQ(r.flag, -1);
  EXPECT_EQ(Defaults().GetInt("currentPlatformType"), 0);
  EXPECT_EQ(NRDBHelper::shareInstance()->query(nullptr, nullptr).size(), 2u) << "logout keeps the rows";
}

TEST_F(SdkTest, TheGuestLoginAlwaysExistsAndIsSavedOnlyWhenItHadNoToken) {
  Sdk()->SetCurrentPlatform(5);
  LoginRet none;
  // For the guest platform the load reports 5 even when neither a row nor a keychain item exists,
  // so the return value alone does not prove a usable login. The token has to be checked as well.
  EXPECT_EQ(LQAuthRecord::LoadLoginRecord(none), 5) << "nothing stored anywhere";
  EXPECT_TRUE(FindToken(none, eToken_GuestAccess) == nullptr);
  EXPECT_FALSE(LQAuthRecord::CheckTokens(none));
  EXPECT_TRUE(GuestDBHelper::shareInstance()->query(nullptr, nullptr).empty()) << "no row without an open id";

  // The id and token are set apart from the login table. The next load finds no row, builds the
  // login from these two items and saves it, now that there is an open id.
  LQAuthRecord::SetGuestID("g1");
  LQAuthRecord::SetGuestToken("tok");
  LoginRet fromKeychain;
  EXPECT_EQ(LQAuthRecord::loadGuestLoginInfo(fromKeychain), 5);
  EXPECT_EQ(fromKeychain.open_id, "g1");
  const TokenRet* t = FindToken(fromKeychain, eToken_GuestAccess);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->value, "tok");
  // A login built this way gets a lifetime of one day, 86400 seconds from the time of the load.
  EXPECT_EQ(t->expiration, now + 86400);
  EXPECT_EQ(fromKeychain.flag, 0);
  const auto rows = GuestDBHelper::shareInstance()->query(nullptr, nullptr);
  ASSERT_EQ(rows.size(), 1u);

  // A row with its token is used as it is: no second save.
  now += 50;
  LoginRet again;
  LQAuthRecord::loadGuestLoginInfo(again);
  EXPECT_EQ(GuestDBHelper::shareInstance()->query(nullptr, nullptr)[0]["updateTime"], rows[0]["updateTime"]);

  // The reset clears both places, the kept guest id and the guest rows; a row left behind would
  // bring the old guest back at the next load.
  Sdk()->LQResetGuestID();
  EXPECT_EQ(Sdk()->LQGetGuestID(), "");
  EXPECT_TRUE(GuestDBHelper::shareInstance()->query(nullptr, nullptr).empty());
}

// Earlier versions stored guest rows without an open id: never the newest
// login, and gone with the next save; no save stores one again.
TEST_F(SdkTest, RowsWithoutAnOpenIdAreNeverTheStoredLogin) {
  Sdk()->SetCurrentPlatform(5);
  Store(Login(5, "guest-1", {{eToken_GuestAccess, "tok", now + 100}}));
  // The row without an id gets the later time, so a plain choice of the newest row would pick it.
  now += 5;
  // Inserted through the table helper directly, because SaveLoginRecord refuses a login with an
  // empty open id.
  GuestDBHelper::shareInstance()->insert(LQAuthRecord::LoginRetToDict(Login(5, "", {{eToken_GuestAccess, "", now + 100}})));
  ASSERT_EQ(GuestDBHelper::shareInstance()->query(nullptr, nullptr).size(), 2u);
  LoginRet r;
  EXPECT_EQ(LQAuthRecord::LoadLoginRecord(r), 5);
  EXPECT_EQ(r.open_id, "guest-1");
  EXPECT_FALSE(LQAuthRecord::SaveLoginRecord(Login(5, "", {{eToken_GuestAccess, "tok", now + 100}})));
  now += 5;
  // This save does two things: it replaces the row of guest-1 under its key and removes the one
  // without an id, so one row is left of two.
  EXPECT_TRUE(LQAuthRecord::SaveLoginRecord(Login(5, "guest-1", {{eToken_GuestAccess, "tok2", now + 100}})));
  const auto rows = GuestDBHelper::shareInstance()->query(nullptr, nullptr);
  ASSERT_EQ(rows.size(), 1u) << rows.dump();
  EXPECT_EQ(rows[0]["openId"], "guest-1");
}

TEST_F(SdkTest, ObserverReplaysWhatWasParked) {
  // Null is accepted as an observer and simply means there is none.
  Sdk()->LQSetObserver(nullptr);
  EXPECT_EQ(Sdk()->LQGetObserver(), nullptr);
  WakeupRet parked;
  parked.flag = 0;
  parked.platform = 2;
  parked.open_id = "woken";
  // A wakeup that arrives with no observer is parked in the defaults in the form
  // getDictFromWakeUpRet gives it.
  Defaults().SetValue("WakeupShareData", LQCommonMethods::getDictFromWakeUpRet(parked));
  Defaults().SetString("LumoShareCode", "woken");
  // The stored login makes platform 2 the current one, which decides whose share code is looked at
  // in the second replay.
  Store(Login(2, "me", {{1, "a", now + 100}}));
  Sdk()->LQSetObserver(&observer_);
  ASSERT_EQ(observer_.wakeups.size(), 1u) << "only the dictionary";
  EXPECT_EQ(observer_.wakeups[0].open_id, "woken");
  // The entry is removed once delivered, so setting an observer again does not repeat it.
  EXPECT_FALSE(Defaults().Contains("WakeupShareData"));
  EXPECT_EQ(Defaults().GetString("LumoShareCode").value_or(""), "woken") << "the share code stays";

  // Then the share code of the stored platform, once.
  Sdk()->LQSetObserver(&observer_);
  ASSERT_EQ(observer_.wakeups.size(), 2u);
  EXPECT_EQ(observer_.wakeups[1].open_id, "woken");
  EXPECT_EQ(observer_.wakeups[1].platform, 2);
  EXPECT_FALSE(Defaults().Contains("LumoShareCode"));
  // Both sources are used up, so a third call delivers nothing.
  Sdk()->LQSetObserver(&observer_);
  EXPECT_EQ(observer_.wakeups.size(), 2u);

  // What is not a dictionary is removed, and nothing is replayed.
  Defaults().SetString("WakeupShareData", "garbage");
  Sdk()->LQSetObserver(&observer_);
  EXPECT_EQ(observer_.wakeups.size(), 2u);
  EXPECT_FALSE(Defaults().Contains("WakeupShareData"));
}

TEST_F(SdkTest, PermissionsAndTheCallsTheyGuard) {
  // The renewal works on an NR login, so one is stored first; otherwise a missing request would
  // not prove that the permission stopped it.
  Store(Login(1, "n", {{3, "a", now + 100}}));
  server_.calls.clear();
  // The helper's first row refuses everything until the server answers.
  EXPECT_FALSE(LQAuthRecord::CheckPermission("LQRefreshNRToken"));
  // A refused permission ends the call before a request is made.
  Sdk()->LQRefreshNRToken();
  EXPECT_TRUE(server_.calls.empty());

  // This leaves the permission table empty. The general deny is looked at only when there is a
  // row, so it has no effect here.
  GrantAll();
  Defaults().SetBool("allPermissionDeny", true);
  EXPECT_TRUE(LQAuthRecord::CheckPermission("LQRefreshNRToken")) << "an empty table grants, deny or not";
  // A null name is refused even while the empty table would grant a named permission.
  EXPECT_FALSE(LQAuthRecord::CheckPermission(nullptr));
  Sdk()->LQRefreshNRToken();
  EXPECT_EQ(server_.calls, Calls{"sendQueryNRExpiredLoginInfo"});

  // With a row present, two things must hold together: the column is not 0 and the general deny is
  // off.
  PermissionDBHeper::shareInstance()->insert({{"LQRefreshNRToken", 1}, {"updateTime", now}});
  EXPECT_FALSE(LQAuthRecord::CheckPermission("LQRefreshNRToken")) << "a row and the deny";
  Defaults().SetBool("allPermissionDeny", false);
  EXPECT_TRUE(LQAuthRecord::CheckPermission("LQRefreshNRToken"));
  EXPECT_FALSE(LQAuthRecord::CheckPermission("LQSendToLumo")) << "missing counts as refused";

  // Renewal only for NR.
  Store(Login(2, "l", {{1, "a", now + 100}}));
  server_.calls.clear();
  Sdk()->LQRefreshNRToken();
  EXPECT_TRUE(server_.calls.empty());
}

TEST_F(SdkTest, PushAccountIsBoundOnlyWhereTheSdksOwnChannelIsRefused) {
  // Binding takes three things: this switch set to ON, a row that refuses LQPushOrvik, and a saved
  // login. The steps below change one at a time.
  Info("<key>ORVIK_PUSH_SWITCH</key><string>ON</string>");
  GrantAll();
  Store(Login(2, "a", {}));
  EXPECT_EQ(HVMPush::AccountBindings(), 0) << "an empty table grants LQPushOrvik";
  PermissionDBHeper::shareInstance()->insert({{"LQPushOrvik", 0}, {"updateTime", now}});
  // Saving the login triggers the binding, with the login's open id as the account.
  Store(Login(2, "b", {}));
  EXPECT_EQ(HVMPush::Account(), "b");
  Info("");
  Store(Login(2, "c", {}));
  // The count is still 1 from the save of "b"; the save of "c" added none.
  EXPECT_EQ(HVMPush::AccountBindings(), 1) << "switch off";
}

TEST_F(SdkTest, GuestItemsMoveOnceUnderTheApplicationsPrefix) {
  // The items are planted under their old names before the first Sdk() call, since creation does
  // the move.
  KeychainItemWrapper("ORVIKGuestID", std::nullopt).setObject("old-id", KeychainItemWrapper::kService);
  KeychainItemWrapper("ORVIKGuestKey", std::nullopt).setObject("old-key", KeychainItemWrapper::kService);
  Sdk();  // creation moves them
  EXPECT_EQ(LQAuthRecord::GetGuestID(), "old-id");
  EXPECT_EQ(LQAuthRecord::GetGuestKey().value_or(""), "old-key");
  // The new name is the Lumo id, a bar, the NR id and then the old name.
  EXPECT_EQ(KeychainItemWrapper(std::string(kLumoId) + "|" + kNrId + "ORVIKGuestID", std::nullopt)
                .objectForKey(KeychainItemWrapper::kService)
                .value_or(""),
            "old-id")
      << "named after the push app id of no account";
  // It is a move and not a copy: the item under the old name is gone.
  EXPECT_FALSE(KeychainItemWrapper("ORVIKGuestID", std::nullopt).objectForKey(KeychainItemWrapper::kService));
  EXPECT_TRUE(Defaults().GetBool("ORVIKguestImgrateFlag"));

  // Once: items that appear later stay where they are.
  KeychainItemWrapper("ORVIKGuestID", std::nullopt).setObject("later", KeychainItemWrapper::kService);
  // The flag set by the first move makes this call do nothing. Without it, "later" would replace
  // the guest id in use.
  LQAuthRecord::MigrateGuestKeychain();
  EXPECT_EQ(LQAuthRecord::GetGuestID(), "old-id");

  // A key is made when none is kept, and kept.
  LQAuthRecord::ResetGuest();
  // HasGuestKey only looks, while GetGuestKey makes a missing key, so the two have to be called in
  // this order to see that none was kept.
  EXPECT_FALSE(LQAuthRecord::HasGuestKey());
  const std::string key = LQAuthRecord::GetGuestKey().value_or("");
  // The made key has the length of a UUID written with its dashes, 36 characters.
  EXPECT_EQ(key.size(), 36u);
  EXPECT_EQ(LQAuthRecord::GetGuestKey().value_or(""), key);
}

TEST_F(SdkTest, SmallAnswers) {
  struct Pf {
    const char* pf;
    const char* channel;
  } pfs[] = {{"lb-9528-guest", "9528"}, {"a--b", ""}, {"lb-9528", ""}, {"", ""}};
  // The facade is created here first; if the loop's first call created it, the pf set just before
  // would be cleared.
  Sdk();  // its creation clears the pf
  for (const Pf& p : pfs) {
    Defaults().SetString("LQ_PF", p.pf);
    // The channel is the middle one of three parts between dashes: 9528 in "lb-9528-guest". An
    // empty middle part, or only two parts, gives an empty text.
    EXPECT_EQ(Sdk()->LQGetRegisterChannelId(), p.channel) << p.pf;
  }
  // With the default gone, the pf and its key are taken from the stored login's row.
  Defaults().Remove("LQ_PF");
  Store([&] {
    LoginRet r = Login(1, "n", {});
    r.pf = "from-row";
    r.pf_key = "row-key";
    return r;
  }());
  EXPECT_EQ(Sdk()->LQGetPf(), "from-row");
  EXPECT_EQ(Sdk()->LQGetPfKey(), "row-key");

  // Without a stored setting the answer is 172800 seconds, which is two days.
  EXPECT_EQ(Sdk()->LQGetPaytokenExpiredTime(), 172800);
  Defaults().SetInt("paytokenExpiredTime", 7200);
  EXPECT_EQ(Sdk()->LQGetPaytokenExpiredTime(), 7200);
  EXPECT_EQ(Sdk()->LQGetChannelId(), "9528");
  EXPECT_EQ(Sdk()->LQGetVersion(), "2.3.5i");
  for (int p : {0, 1, 2, 3, 5}) {
    // The guest platform needs no app of its own and counts as installed; the others are missing
    // in the test surroundings.
    EXPECT_EQ(Sdk()->LQIsPlatformInstalled(p), p == 5) << p;
    EXPECT_EQ(Sdk()->LQIsPlatformSupportApi(p), p == 5) << p;
  }

  // Events keep only pairs with both texts; the second SDK hears the login type.
  std::vector<KVPair> params = {{"a", "1"}, {"", "x"}, {"b", ""}, {"a", "2"}};
  Sdk()->LQReportEvent("ev", params, false);
  ASSERT_EQ(AnalyticsInterface::Events().size(), 1u);
  EXPECT_EQ(AnalyticsInterface::Events()[0].params, (AnalyticsInterface::Params{{"a", "2"}}));
  EXPECT_EQ(Zeda::Calls().back(), "event ev");
  // A null body reports nothing, so the count stays at 1.
  Sdk()->LQReportEventWithBody("ev2", nullptr, true);
  EXPECT_EQ(AnalyticsInterface::Events().size(), 1u);
  Sdk()->LQReportEventWithBody("ev2", "body", true);
  EXPECT_EQ(AnalyticsInterface::Events().back().kind, "direct");
  EXPECT_EQ(AnalyticsInterface::Events().back().params.at("evtBody"), "body");

  // Server shares want their texts; the feedback answers as its request
  // does (a request that did not go out is never "sent").
  EXPECT_FALSE(Sdk()->LQSendToLumoGameFriend(1, "f", nullptr, "s", "u", "i", nullptr, nullptr, nullptr));
  EXPECT_TRUE(Sdk()->LQFeedback("hello"));
  // The fake server now answers as if the request could not be sent. The call is still recorded,
  // which shows that the false below comes from the request and not from an earlier check.
  server_.answer = false;
  EXPECT_FALSE(Sdk()->LQFeedback("hello"));
  EXPECT_EQ(server_.calls.back(), "sendFeedBack hello");
  EXPECT_FALSE(Sdk()->LQOpenFeteCenter(std::string(257, 'p').c_str()));
}

TEST_F(SdkTest, LoginsAskTheirAdapterAndRecordThePlatform) {
  Sdk()->LQSetObserver(&observer_);
  // Leftovers of a previous login are planted to show that a new login clears them.
  Defaults().SetString("LQ_PlatformId", "lumo_m");
  Defaults().SetString("currentReportOpenId", "x");
  Sdk()->LQLogin(1);
  EXPECT_EQ(Sdk()->CurrentPlatform(), 1);
  EXPECT_EQ(LQInterfaceImpl::LastAskedPlatform(), 1);
  EXPECT_FALSE(Defaults().Contains("LQ_PlatformId") || Defaults().Contains("currentReportOpenId"));
  // The missing app is reported to the observer during the call itself, without a timer run.
  ASSERT_EQ(observer_.logins.size(), 1u) << "no NR app here";
  EXPECT_EQ(observer_.logins[0].flag, 2000);

  Sdk()->LQLogin(5);
  // Running the timers gives any delayed answer its chance, so the unchanged count below really
  // means that none was due.
  lb::Timers::Main().Run();
  EXPECT_EQ(observer_.logins.size(), 1u) << "the SDK server's answer tells";
  EXPECT_EQ(server_.calls, (std::vector<std::string>{"sendGuestReg"})) << "no guest id stored";

  Sdk()->LQLogin(9);
  // The platform is recorded even for a number without an adapter, before it is known whether
  // anything can answer.
  EXPECT_EQ(Sdk()->CurrentPlatform(), 9);
  lb::Timers::Main().Run();
  EXPECT_EQ(observer_.logins.size(), 1u) << "no adapter, no answer";

  // The adapter of no stored login is the last one asked for.
  Sdk()->SetCurrentPlatform(0);
  // This call is made for its side effect: the adapter asked for is remembered, and the call
  // without a number falls back to it while the current platform is 0.
  LQInterfaceImpl::getLoginInstance(2);
  EXPECT_EQ(LQInterfaceImpl::getLoginInstance(), LQInterfaceImpl::getLoginInstance(2));
}

TEST_F(SdkTest, GuestSharesAreRefusedAndOthersStopAtTheirChecks) {
  Sdk()->LQSetObserver(&observer_);
  // A guest login is enough to have each share refused before its permission is looked at.
  Store(Login(5, "g", {{6, "t", now + 100}}));
  int scene = 1, length = 3;
  const unsigned char bytes[3] = {1, 2, 3};
  Sdk()->LQSendToLumo(scene, "t", "d", "u", bytes, length);
  Sdk()->LQSendToPalaverWithPhoto(scene, "", bytes, length);
  ASSERT_EQ(observer_.shares.size(), 2u);
  // The refusals carry the guest's platform 5, not the platform the share was meant for; the text
  // says "not available in Guest mode".
  for (const ShareRet& s : observer_.shares) {
    EXPECT_EQ(s.platform, 5);
    EXPECT_EQ(s.flag, -7);
    EXPECT_EQ(s.desc, "在Guest模式下不可用");
  }
  // Logged in elsewhere: a refused permission is silent; granted, the
  // missing platform app answers the picture shares at their support
  // check, and the Lumo text share (no such check) through its send code.
  Store(Login(2, "l", {{1, "a", now + 100}}));
  observer_.shares.clear();
  // The permission helper's starting row still refuses, and the observer hears nothing, unlike in
  // the guest case.
  Sdk()->LQSendToPalaverWithPhoto(scene, "", bytes, length);
  EXPECT_TRUE(observer_.shares.empty());
  GrantAll();
  Sdk()->LQSendToLumoWithPhoto(scene, bytes, length);
  Sdk()->LQSendToPalaverWithPhoto(scene, "", bytes, length);
  Sdk()->LQSendToLumo(scene, "t", "d", "u", bytes, length);
  // The answers stand in the order of the three calls: Lumo photo, Palaver photo, Lumo text.
  ASSERT_EQ(observer_.shares.size(), 3u);
  EXPECT_EQ(observer_.shares[0].flag, 1004);
  EXPECT_EQ(observer_.shares[1].flag, 2000);
  EXPECT_EQ(observer_.shares[2].flag, 1004);
}

TEST_F(SdkTest, SecretsAtRestArePrivate) {
  // Three writes bring the three files into being: the login goes to the database, the guest token
  // to the keychain and the key to the defaults. Without them the stat calls below would fail.
  Store(Login(1, "n", {{3, "a", now + 100}}));
  LQAuthRecord::SetGuestToken("tok");
  Defaults().SetString("LQ_PfKey", "k");
  struct stat st {};
  for (const std::string& file : {GetDocumentsPath() + "/ORVIKINFO.sqlite", lb::Defaults::Standard().Path(),
                                  dir_.path() + "/data/Library/Keychains/keychain.json"}) {
    ASSERT_EQ(::stat(file.c_str(), &st), 0) << file;
    EXPECT_EQ(st.st_mode & 0777, 0600u) << file;
    // The part before the last slash is the file's folder. It has to be closed to others as well,
    // since SQLite puts its rollback journal beside the database while it writes.
    const std::string folder = file.substr(0, file.rfind('/'));
    ASSERT_EQ(::stat(folder.c_str(), &st), 0) << folder;
    EXPECT_EQ(st.st_mode & 0777, 0700u) << folder;
  }
}

}  // namespace
}  // namespace sdktest
