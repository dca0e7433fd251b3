// The race board's settings page: an address or a name is kept only when the board could take it, and the
// player is told why not; a kept one is in the very settings the board's client reads.
#include "frontend/BoardSettings.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "online/BoardClient.h"

namespace fl {
namespace {

TEST(BoardSettingsTest, AnAddressIsAMachineAndPerhapsAPortOverHttp) {
  struct Case {
    const char* url;
    const char* problem;  // empty: kept
  } cases[] = {
      {"", ""},  // no board: the times stay on this device
      {"http://192.168.1.20:8642", ""},
      {"http://board.example.org", ""},
      {"http://board-1.example.org:80/", ""},
      {"https://board.example.org", "starts with http://"},
      {"board.example.org:8642", "starts with http://"},
      {"http://", "names no machine"},
      {"http://:8642", "names no machine"},
      {"http://board example", "letters, digits, dots and dashes"},
      {"http://board/<b>", "letters, digits, dots and dashes"},
      {"http://board:0", "1 to 65535"},
      {"http://board:65536", "1 to 65535"},
      {"http://board:86x2", "1 to 65535"},
      {"http://board:", "1 to 65535"},
      {"http://aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "longer than 64"},
  };
  for (const Case& c : cases) {
    const std::string problem = BoardSettings::AddressProblem(c.url);
    if (*c.problem == '\0')
      EXPECT_EQ(problem, "") << c.url;
    else
      EXPECT_NE(problem.find(c.problem), std::string::npos) << c.url << ": " << problem;
  }
}

class BoardSettingsPage : public ::testing::Test {
 protected:
  void SetUp() override {
    Prefs::DeleteAll();
    SceneObject& o = scene.CreateObject("Race Board");
    page = &o.AddComponent<BoardSettings>();
    page->addressText = &scene.CreateObject("Address", &o.transform()).AddComponent<Text>("", 30);
    page->nameText = &scene.CreateObject("Name", &o.transform()).AddComponent<Text>("", 30);
    page->draftText = &scene.CreateObject("Draft", &o.transform()).AddComponent<Text>("", 30);
    page->feedbackText = &scene.CreateObject("Feedback", &o.transform()).AddComponent<Text>("", 30);
    page->editor = &scene.CreateObject("Keys", &o.transform());
    page->Refresh();
  }
  void TearDown() override { Prefs::DeleteAll(); }
  void TypeAll(const std::string& keys) {
    for (const char c : keys) page->Type(c);
  }

  Scene scene;
  BoardSettings* page = nullptr;
};

TEST_F(BoardSettingsPage, ANameIsKeptOnlyWhenTheBoardWouldShowIt) {
  EXPECT_EQ(page->nameText->text, std::string("NAME: ") + BoardClient::DEFAULT_NAME);
  struct Case {
    const char* typed;  // after clearing the draft
    const char* says;   // empty: kept
  } cases[] = {
      {"", "THE NAME IS EMPTY"},
      {"   ", "THE NAME IS ONLY SPACES"},
      {"ANN_2", ""},
  };
  for (const Case& c : cases) {
    page->EditName();
    ASSERT_TRUE(page->editor->activeSelf());
    page->Clear();
    TypeAll(c.typed);
    page->Save();
    if (*c.says == '\0') {
      EXPECT_FALSE(page->editor->activeSelf()) << c.typed;
      EXPECT_EQ(Prefs::GetString(BoardClient::NAME_KEY), c.typed);
      EXPECT_EQ(BoardClient::PlayerName(), c.typed);
      EXPECT_EQ(page->nameText->text, std::string("NAME: ") + c.typed);
    } else {
      EXPECT_TRUE(page->editor->activeSelf()) << c.typed;
      EXPECT_EQ(page->feedbackText->text, c.says) << c.typed;
    }
  }
  // Seventeen keys make no seventeenth character; the page says why.
  page->EditName();
  page->Clear();
  TypeAll("ABCDEFGHIJKLMNOPQ");
  EXPECT_EQ(page->draft(), "ABCDEFGHIJKLMNOP");
  EXPECT_EQ(page->feedbackText->text, "A NAME IS AT MOST 16 CHARACTERS");
  // Cancel keeps what was saved before.
  page->Cancel();
  EXPECT_EQ(Prefs::GetString(BoardClient::NAME_KEY), "ANN_2");
}

TEST_F(BoardSettingsPage, AnAddressIsKeptForTheBoardsClientOrRefusedWithWhy) {
  EXPECT_EQ(page->addressText->text, std::string("ADDRESS: ") + BoardSettings::NO_ADDRESS);
  page->EditAddress();
  // The keys open on the scheme, in small letters.
  EXPECT_EQ(page->draft(), "http://");
  TypeAll("BOARD:99999");
  page->Save();
  EXPECT_EQ(page->feedbackText->text, "THE PORT IS A NUMBER FROM 1 TO 65535");
  EXPECT_TRUE(Prefs::GetString(BoardClient::URL_KEY).empty());
  for (int i = 0; i < 5; ++i) page->Delete();
  TypeAll("8642");
  page->Save();
  EXPECT_EQ(Prefs::GetString(BoardClient::URL_KEY), "http://board:8642");
  EXPECT_EQ(page->feedbackText->text, BoardSettings::SAVED_ADDRESS);
  EXPECT_EQ(page->addressText->text, "ADDRESS: http://board:8642");
  // The scheme alone is no board at all.
  page->EditAddress();
  page->Clear();
  TypeAll("HTTP://");
  page->Save();
  EXPECT_TRUE(Prefs::GetString(BoardClient::URL_KEY).empty());
}

}  // namespace
}  // namespace fl
