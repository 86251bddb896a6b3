// `boxing types`: the reference lists every registered type, and docs/scene-types.md is its output.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/TypesCommand.h"
#include "engine/reflect/TypeRegistry.h"
#include "tests/app/RunBoxing.h"

namespace {

// A type made for these tests, with a default that is not zero and one that is, so both can be
// looked for in the printed table.
struct TypesProbe {
  float reach = 1.5f;
  int count = 0;
};
// Registered during static initialisation, before a test runs. It exists in the test binary only,
// so the text that RunTypes gives here is not the one the built runner prints.
const engine::RegisterRecord<TypesProbe> kProbe{"TypesProbe", [](auto& t) {
  t.Field("reach", &TypesProbe::reach, "How far a punch lands, in metres | beyond it misses");
  t.Field("count", &TypesProbe::count);
}};

TEST(TypesCommand, AFieldShowsItsTypeDefaultAndDescription) {
  std::ostringstream out, err;
  ASSERT_EQ(RunTypes("TypesProbe", out, err), 0);
  // The entry is a Markdown table row, so the bar inside the description must come out escaped or
  // it would start a new cell. A field without a description keeps an empty last cell.
  EXPECT_NE(out.str().find("| `reach` | float | `1.5` | How far a punch lands, in metres \\| beyond it misses |"),
            std::string::npos)
      << out.str();
  EXPECT_NE(out.str().find("| `count` | int | `0` |  |"), std::string::npos) << out.str();
}

TEST(TypesCommand, ListsEveryRegisteredTypeWithItsFieldsMethodsAndValues) {
  std::ostringstream out, err;
  ASSERT_EQ(RunTypes("", out, err), 0);
  const std::string text = out.str();
  const auto all = engine::TypeRegistry::Instance().All();
  ASSERT_FALSE(all.empty());
  for (const engine::TypeInfo* info : all) {
    SCOPED_TRACE(info->name);
    const std::size_t at = text.find("### " + info->name + "\n");
    ASSERT_NE(at, std::string::npos);
    // The entry is cut at the next heading; otherwise a field missing here would be found under
    // another type of the list. The last entry has no heading after it and runs to the end.
    const std::size_t end = text.find("\n### ", at + 1);
    const std::string entry = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    for (const engine::FieldDesc& f : info->fields) EXPECT_NE(entry.find("| `" + f.name + "` | "), std::string::npos) << f.name;
    for (const engine::MethodDesc& m : info->methods) EXPECT_NE(entry.find("`" + m.name + "("), std::string::npos) << m.name;
    for (const auto& [name, value] : info->enumValues) {
      EXPECT_NE(entry.find("`" + name + "` (" + std::to_string(value) + ")"), std::string::npos) << name;
    }
  }
}

TEST(TypesCommand, OneTypeByNameAndAnUnknownNameWithTheNearest) {
  const std::string name = "TypesProbe";
  std::ostringstream out, err;
  EXPECT_EQ(RunTypes(name, out, err), 0);
  // rfind with position 0 tests for a prefix, so nothing may be printed before the heading.
  EXPECT_EQ(out.str().rfind("### " + name + "\n", 0), 0u);

  std::ostringstream none, why;
  // One letter dropped: still close enough to be offered.
  EXPECT_EQ(RunTypes(name.substr(0, name.size() - 1), none, why), 2);
  EXPECT_TRUE(none.str().empty());
  EXPECT_NE(why.str().find("did you mean \"" + name + "\""), std::string::npos) << why.str();
}

TEST(TypesCommand, CheckedInDocMatchesWhatTheBuildPrints) {
  // Uses the built runner, because the list made in this process also holds TypesProbe.
  const app::test::BoxingRun run = app::test::RunBoxing("types");
  ASSERT_EQ(run.status, 0) << run.err;
  std::stringstream doc;
  doc << std::ifstream(std::string(BOXING_SOURCE_DIR) + "/docs/scene-types.md").rdbuf();
  // EXPECT_TRUE keeps a failure to the hint below, where EXPECT_EQ would print both texts. A
  // missing document reads as empty and fails in the same way.
  EXPECT_TRUE(doc.str() == run.out)
      << "docs/scene-types.md differs from what `boxing types` prints: run tools/gen-scene-types.sh and commit "
         "the result";
}

TEST(TypesCommand, SubcommandsPrintTheirHelp) {
  const app::test::BoxingRun check = app::test::RunBoxing("check --help");
  EXPECT_EQ(check.status, 0);
  EXPECT_EQ(check.out.rfind("usage: boxing check", 0), 0u) << check.out;
  const app::test::BoxingRun types = app::test::RunBoxing("types --help");
  EXPECT_EQ(types.status, 0);
  EXPECT_EQ(types.out.rfind("usage: boxing types", 0), 0u) << types.out;
  EXPECT_NE(app::test::RunBoxing("types Two Names").status, 0);
}

}  // namespace
