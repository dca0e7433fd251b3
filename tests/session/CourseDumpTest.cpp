// The course dump of a laid run, read back against what the generator placed: every object once, in the
// generator's own order (gates, finish, start trees, left then right corridor, obstacles, cliffs, deer),
// hidden obstacles marked, and the par and goal last.
#include "session/CourseDump.h"

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "course/ProcGen.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"
#include "hazards/Deer.h"
#include "race/GM.h"
#include "race/Pole.h"
#include "session/RaceSession.h"
#include "world/CliffController.h"
#include "world/Obstacle.h"

namespace fl {
namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string At(const Component& c) {
  const glm::vec3 p = c.transform().position();
  return fmt::format("{:.4f} {:.4f}", static_cast<double>(p.x) + 0.0, static_cast<double>(p.y) + 0.0);
}

std::string TreeLine(const Obstacle& o) {
  if (o.isIcy) return "ice " + At(o);
  if (o.isDeep) return "deep " + At(o);
  return fmt::format("tree {} {}", At(o), o.gameObject().activeSelf() ? 1 : 0);
}

TEST(CourseDumpTest, EveryObjectOfTheLaidRunInTheGeneratorsOrder) {
  // A story run with cliffs and hidden obstacle trees, and a challenge run with deer herds.
  for (const auto& [mountain, run] : {std::pair{"story", "157"}, std::pair{"challenge", "35"}}) {
    Log::SetConsole(false);
    Screen::Set(540, 960);
    Renderer renderer(Renderer::Mode::Headless);
    RaceSessionOptions options;
    options.run = run;
    options.mountain = mountain;
    RaceSession session(options, &renderer);
    ASSERT_TRUE(session.ok()) << mountain << " " << run;
    const ProcGen& course = *ProcGen::Instance();
    const GM& gm = *GM::Instance();

    std::vector<std::string> expected;
    for (std::size_t i = 0; i + 1 < gm.poleList.size(); ++i)
      expected.push_back(fmt::format("gate {} {}", i % 2 == 0 ? "red" : "blue", At(*gm.poleList[i])));
    expected.push_back("finish " + At(*gm.poleList.back()));
    expected.push_back(TreeLine(*course.leftTreeList.front()));
    expected.push_back(TreeLine(*course.rightTreeList.front()));
    for (std::size_t i = 1; i < course.leftTreeList.size(); ++i)
      expected.push_back(TreeLine(*course.leftTreeList[i]));
    for (std::size_t i = 1; i < course.rightTreeList.size(); ++i)
      expected.push_back(TreeLine(*course.rightTreeList[i]));
    for (const Obstacle* o : course.obstacleList) expected.push_back(TreeLine(*o));
    for (const CliffController* c : course.cliffList)
      expected.push_back(fmt::format("cliff {} {} {}", At(*c), c->dir, c->cliffList.size()));
    for (const Deer* d : course.deerList) expected.push_back("deer " + At(*d));
    expected.push_back(fmt::format("par {:.4f}", static_cast<double>(course.APlusTime)));
    expected.push_back(fmt::format("goal {:.4f}", static_cast<double>(gm.timeRequired)));

    const std::vector<std::string> lines = Lines(CourseDump::Write());
    EXPECT_EQ(lines, expected) << mountain << " " << run;
    EXPECT_EQ(lines.size(), expected.size());
    // The runs chosen hold what the dump has to tell apart.
    EXPECT_FALSE(course.cliffList.empty()) << mountain << " " << run;
    if (std::string(mountain) == "challenge") {
      EXPECT_FALSE(course.deerList.empty());
    }
    Log::SetConsole(true);
  }
}

}  // namespace
}  // namespace fl
