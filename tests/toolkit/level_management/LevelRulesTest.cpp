/*
 * Checks how levels described in JSON are built into ordered lists of sections, and what is thrown
 * or logged when they cannot be. The loading tests register section templates by name, put JSON
 * text into the fixture's files under made-up paths, then load a world or a group and ask it for
 * levels by index. Templates have to exist before the load, because the loader resolves section
 * names while reading. Built levels are compared as lists of names, so order matters as much as
 * content. Error texts are mostly compared whole, so rewording a message in the toolkit breaks
 * these tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>

#include "engine/core/Random.h"
#include "tests/toolkit/level_management/LevelTestSupport.h"
#include "toolkit/level_management/LevelManagementUtility.h"
#include "toolkit/level_management/LevelSectionRuleException.h"

namespace LevelTests {
namespace {

using Names_ = std::vector<std::string>;
using Engine::LogLevel;

// Runs the call and passes only if it throws E, or a type derived from it, with exactly this
// message. An exception of another type is not caught here and ends the test as a failure.
template <class E, class F>
void ExpectError(F&& call, const std::string& message) {
    try {
        call();
        // ADD_FAILURE only records the failure and does not throw, so it cannot land in the catch
        // below.
        ADD_FAILURE() << "no error, expected " << message;
    } catch (const E& e) {
        // The message is a std::string, so this compares the characters and not two pointers.
        EXPECT_EQ(e.what(), message);
    }
}

// A sequential group whose level i holds the one section named in levels[i].
std::string Sequential(std::initializer_list<const char*> levels, const std::string& wrapper = "{}") {
    // The wrapper is pasted in as raw JSON, so it must be a complete object; the default {} asks
    // for no extra rules. Level names are pasted without escaping, so a quote or backslash in one
    // would break the text.
    std::string json = R"({"type": "SequentialLevelGroup", "_wrapper": )" + wrapper + R"(, "_levels": [)";
    bool first = true;
    for (const char* level : levels) {
        // The raw string stops just after the quote that opens the section name, and the plain
        // string after the name closes it. For "A" this adds {"_rules": [{"_section": "A"}]}, with
        // a comma in front from the second level on.
        json += (first ? "" : ", ") + std::string(R"({"_rules": [{"_section": ")") + level + "\"}]}";
        first = false;
    }
    return json + "]}";
}

TEST_F(LevelTest, WorldMapsIntroductoryThenLoopingIndexes) {
    Templates({"I0", "I1", "L0", "L1", "L2"});
    Scene().Find("I0")->SetActive(false);  // inactive templates are found by name too
    files["groups/intro.json"] = Sequential({"I0", "I1"});
    files["groups/loop_a.json"] = Sequential({"L0"});
    files["groups/loop_b.json"] = Sequential({"L1", "L2"});
    // The null entry among the introductory groups must be tolerated and count as no levels: the
    // totals below are 2 + 3 = 5.
    files["world.json"] = R"({"_name": "Meadow",
        "_introductoryLevelGroups": ["groups/intro.json", null],
        "_loopableLevelGroups": ["groups/loop_a.json", "groups/loop_b.json"]})";
    auto world = Loader().LoadWorld("world.json");
    EXPECT_EQ(world->Name(), "Meadow");
    EXPECT_EQ(world->IntroductoryLevelsCount(), 2);
    EXPECT_EQ(world->LoopableLevelsCount(), 3);
    EXPECT_EQ(world->LevelsCount(), 5);
    EXPECT_EQ(world->LevelCountInfo(),
              "Introductory Level Count: 2\nLoopable Level Count: 3\nTotal Level Count: 5");
    const char* expected[] = {"I0", "I1", "L0", "L1", "L2", "L0", "L1", "L2", "L0"};
    // The first two indexes play the introduction once; from there the three loopable levels
    // repeat across both groups. Index 7 is 7 - 2 = 5 into the loop, and 5 % 3 = 2 gives L2; index
    // 8 gives 6 % 3 = 0, so L0 again.
    for (int i = 0; i < 9; ++i) EXPECT_EQ(Names(world->GetLevel(i)), Names_{expected[i]}) << "index " << i;
    ExpectError<std::out_of_range>([&] { world->GetLevel(-1); }, "Invalid levelIndex: -1");
}

TEST_F(LevelTest, ProviderWalkGivesTheRemainderToTheLastProvider) {
    Templates({"A"});
    files["three.json"] = Sequential({"A", "A", "A"});
    files["four.json"] = Sequential({"A", "A", "A", "A"});
    auto loader = Loader();
    auto three = loader.LoadGroup("three.json");
    auto four = loader.LoadGroup("four.json");
    // The list only borrows the groups, so three and four must stay alive while it is used. The
    // null in the middle checks that the walk steps over missing providers.
    std::vector<ILevelProvider*> providers{three.get(), nullptr, four.get()};
    struct Case {
        int index;
        ILevelProvider* provider;
        int local;
    };
    // The walk subtracts each provider's level count until the index fits. Index 3 leaves 3 - 3 =
    // 0 for the second group. Index 9 leaves 6, more than its four levels hold, yet the last
    // provider still receives it, unreduced.
    const Case cases[] = {{0, three.get(), 0}, {2, three.get(), 2}, {3, four.get(), 0}, {9, four.get(), 6}};
    for (const Case& c : cases) {
        EXPECT_EQ(&LevelManagementUtility::GetLevelProvider(c.index, providers), c.provider) << c.index;
        EXPECT_EQ(LevelManagementUtility::Normalize(c.index, providers), c.local) << c.index;
    }
    // The group reports an index the walk could not place.
    ExpectError<std::runtime_error>([&] { four->GetLevel(6); },
                                    "Invalid level index <b>6</b> for group <b>four</b>.");
    // With no providers there is no last one to fall back on, so even index 0 is refused.
    EXPECT_THROW(LevelManagementUtility::GetLevelProvider(0, {}), std::invalid_argument);
}

TEST_F(LevelTest, RangedGroupServesRangesOfLevels) {
    Templates({"A", "B", "C"});
    // Each range covers as many consecutive levels as its _range says: indexes 0 to 2 give A, 3
    // and 4 give B, 5 to 9 give C.
    files["ranged.json"] = R"({"type": "RangedLevelGroup", "_ranges": [
        {"_range": 3, "_rules": [{"_section": "A"}]},
        {"_range": 2, "_rules": [{"_section": "B"}]},
        {"_range": 5, "_rules": [{"_section": "C"}]}]})";
    auto group = Loader().LoadGroup("ranged.json");
    EXPECT_EQ(group->LevelsCount(), 10);
    const char* expected = "AAABBCCCCC";
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(Names(group->GetLevel(i)), Names_{std::string(1, expected[i])}) << i;
    // Index 10 is the first past 3 + 2 + 5 levels. A group does not loop by itself; repeating is
    // left to the world. The name in the message is the file name without its extension.
    ExpectError<std::runtime_error>([&] { group->GetLevel(10); },
                                    "Invalid level index <b>10</b> for group <b>ranged</b>.");
    ExpectError<std::runtime_error>([&] { group->GetLevel(-1); },
                                    "Invalid level index <b>-1</b> for group <b>ranged</b>.");
}

TEST_F(LevelTest, NonAllocAppendsButPrependGoesToTheVeryFront) {
    Templates({"A", "B", "C", "D", "X", "WP", "WA"});
    // Two sections in the prepend rule show that they keep their own order, A before B, when put
    // in front.
    files["group.json"] = Sequential({"C"}, R"({"_prependAdditionalRules": true,
        "_prependRule": {"_rules": [{"_section": "A"}, {"_section": "B"}]},
        "_appendAdditionalRules": true, "_appendRule": {"_rules": [{"_section": "D"}]}})");
    files["world.json"] = R"({"_loopableLevelGroups": ["group.json"], "_wrapper": {
        "_prependAdditionalRules": true, "_prependRule": {"_rules": [{"_section": "WP"}]},
        "_appendAdditionalRules": true, "_appendRule": {"_rules": [{"_section": "WA"}]}}})";
    auto loader = Loader();
    auto group = loader.LoadGroup("group.json");
    // The list already holds X, as if an earlier build had filled it. The group's own section and
    // its appended rule go after X, but the prepended ones go before it, at the start of the whole
    // list and not at the start of this group's share.
    SectionList level{Scene().Find("X")->GetComponent<LevelSection>()};
    group->GetLevelNonAlloc(0, level);
    EXPECT_EQ(Names(level), (Names_{"A", "B", "X", "C", "D"}));
    EXPECT_EQ(Names(group->GetLevel(0)), (Names_{"A", "B", "C", "D"}));
    auto world = loader.LoadWorld("world.json");
    // The only loopable level serves index 4, since 4 % 1 = 0. The world's wrapper goes around the
    // finished group level, so WP and WA end up outside the group's own A, B and D.
    EXPECT_EQ(Names(world->GetLevel(4)), (Names_{"WP", "A", "B", "C", "D", "WA"}));
}

TEST_F(LevelTest, DrawsFromBuckets) {
    Templates({"A", "B", "C"});
    files["b.json"] = R"({"_sections": ["A", "B", "C"]})";
    files["again.json"] = R"({"_allowRepetitionWhenDrawing": true, "_sections": ["A"]})";
    // A count of 0 or below adds nothing and raises nothing while the bucket is set.
    files["g.json"] = R"({"type": "SequentialLevelGroup", "_levels": [
        {"_rules": [{"_procedural": true, "_bucket": "b.json", "_drawsCount": 0},
                    {"_procedural": true, "_bucket": "b.json", "_drawsCount": -3},
                    {"_procedural": true, "_bucket": "b.json", "_drawsCount": -2147483648}]},
        {"_rules": [{"_procedural": true, "_bucket": "b.json", "_drawsCount": 2},
                    {"_procedural": true, "_bucket": "b.json", "_drawsCount": 1}]},
        {"_rules": [{"_procedural": true, "_bucket": "again.json", "_drawsCount": 4}]}]})";
    auto group = Loader().LoadGroup("g.json");
    EXPECT_TRUE(group->GetLevel(0).empty());
    // Two rules share the bucket: every three draws that start a cycle give each section once.
    for (int seed = 0; seed < 10; ++seed) {
        // Seeding makes each pass repeatable. Every pass takes exactly 2 + 1 = 3 draws from a
        // bucket of three, so the next one starts on a fresh cycle; another number of draws here
        // would shift the cycles and break the check below.
        Engine::Random::InitState(static_cast<uint64_t>(seed));
        const auto names = Names(group->GetLevel(1));
        EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 3u) << "seed " << seed;
    }
    EXPECT_EQ(Names(group->GetLevel(2)), (Names_{"A", "A", "A", "A"}));
    EXPECT_EQ(log.Entries().size(), 0u);
}

TEST_F(LevelTest, ShuffleMixesFixedAndDrawnSectionsButNotTheWrapper) {
    Templates({"A", "B", "C", "Start", "End"});
    files["b.json"] = R"({"_sections": ["C"]})";
    files["g.json"] = R"({"type": "SequentialLevelGroup",
        "_wrapper": {"_prependAdditionalRules": true, "_prependRule": {"_rules": [{"_section": "Start"}]},
                     "_appendAdditionalRules": true, "_appendRule": {"_rules": [{"_section": "End"}]}},
        "_levels": [{"_shuffleSections": true, "_rules": [{"_section": "A"}, {"_section": "B"},
                    {"_procedural": true, "_bucket": "b.json", "_drawsCount": 1}]}]})";
    auto group = Loader().LoadGroup("g.json");
    // Collects the different orders of the middle part. Three sections have 3! = 6 orders, and 40
    // builds give each one between six and seven turns on average; far fewer builds could miss
    // one.
    std::set<Names_> orders;
    for (int i = 0; i < 40; ++i) {
        const auto names = Names(group->GetLevel(0));
        // This has to be an ASSERT, because front, back and the iterator arithmetic below need a
        // list that is not empty.
        ASSERT_EQ(names.size(), 5u);
        EXPECT_EQ(names.front(), "Start");
        EXPECT_EQ(names.back(), "End");
        Names_ middle(names.begin() + 1, names.end() - 1);
        // The order is stored before the sort below; stored after it, every build would give the
        // same entry.
        orders.insert(middle);
        std::sort(middle.begin(), middle.end());
        EXPECT_EQ(middle, (Names_{"A", "B", "C"}));
    }
    EXPECT_EQ(orders.size(), 6u);
}

TEST_F(LevelTest, FailureTable) {
    Templates({"A", "B"});
    files["empty.json"] = R"({"_sections": []})";
    files["holey.json"] = R"({"_sections": [null]})";
    // Level 0 puts a valid section before the null one, to show that A is not left behind when a
    // later rule fails. Level 4 asks for 0 draws without a bucket: a missing bucket is an error
    // even then, while a count of 0 with a bucket set is not.
    files["g.json"] = R"({"type": "SequentialLevelGroup", "_levels": [
        {"_rules": [{"_section": "A"}, {"_section": null}]},
        {"_rules": [{"_procedural": true, "_drawsCount": 2}]},
        {"_rules": [{"_procedural": true, "_bucket": "empty.json", "_drawsCount": 1}]},
        {"_rules": [{"_procedural": true, "_bucket": "holey.json", "_drawsCount": 1}]},
        {"_rules": [{"_procedural": true, "_drawsCount": 0}]}],
        "_wrapper": {"_prependAdditionalRules": true, "_prependRule": {"_rules": [{"_section": "B"}]}}})";
    files["wrapfail.json"] = R"({"type": "SequentialLevelGroup", "_levels": [{"_rules": [{"_section": "A"}]}],
        "_wrapper": {"_prependAdditionalRules": true, "_prependRule": {"_rules": [{"_section": null}]},
                     "_appendAdditionalRules": true, "_appendRule": {"_rules": [{"_section": "B"}]}}})";
    // The procedural rule in the world's wrapper has no bucket. The same mistake inside a group is
    // logged, but here it reaches the caller as an exception.
    files["world.json"] = R"({"_introductoryLevelGroups": ["wrapfail.json"],
        "_wrapper": {"_appendAdditionalRules": true, "_appendRule": {"_rules": [{"_procedural": true}]}}})";
    auto loader = Loader();
    auto group = loader.LoadGroup("g.json");

    struct Case {
        int index;
        const char* logged;
    };
    const Case logged[] = {
        {0, "Invalid <b>LevelSection</b> reference in level group <b>g</b> at level index <b>0</b>."},
        {1, "Invalid <b>LevelSectionBucket</b> reference in level group <b>g</b> at level index <b>1</b>."},
        {4, "Invalid <b>LevelSectionBucket</b> reference in level group <b>g</b> at level index <b>4</b>."},
    };
    for (const Case& c : logged) {
        log.Clear();
        // Starting with one null entry tells a list left alone from one that was cleared.
        SectionList level{nullptr};
        group->GetLevelNonAlloc(c.index, level);
        EXPECT_EQ(level, SectionList{nullptr}) << "the group adds nothing, not even its wrapper";
        EXPECT_EQ(log.Messages(LogLevel::Error), std::vector<std::string>{c.logged});
    }
    // Unlike the logged cases above, an empty bucket or a null section inside a bucket throws out
    // of the group.
    ExpectError<std::runtime_error>([&] { group->GetLevel(2); }, "Bucket empty is empty!");
    ExpectError<std::runtime_error>([&] { group->GetLevel(3); }, "Invalid section reference in bucket holey");

    log.Clear();
    auto wrapfail = loader.LoadGroup("wrapfail.json");
    EXPECT_EQ(Names(wrapfail->GetLevel(0)), Names_{"A"});  // the wrapping stopped at the prepend
    EXPECT_EQ(log.Messages(LogLevel::Error),
              std::vector<std::string>{"Invalid <b>LevelSection</b> reference in wrap rules in level group "
                                       "<b>wrapfail</b>."});

    auto world = loader.LoadWorld("world.json");
    ExpectError<LevelSectionRuleException>([&] { world->GetLevel(0); },
                                           "Invalid <b>LevelSectionBucket</b> reference");
    EXPECT_THROW(world->GetLevel(1), std::runtime_error);  // no loopable level to serve it
}

TEST_F(LevelTest, LoaderErrorsNameTheFileAndTheField) {
    Templates({"A"});
    struct Case {
        const char* json;
        const char* message;
    };
    // An error names the file that holds the bad value, then the path to the field, so a fault in
    // a nested group or bucket is reported under that file and not under w.json. The _bucket case
    // has no _procedural flag, which shows that a bucket is loaded even if the rule would not draw
    // from it.
    const Case cases[] = {
        {R"({"_name": 3})", "w.json: _name: expected a string, got a number"},
        {R"({"_nmae": "x"})", "w.json: _nmae: unknown field"},
        {R"({"_loopableLevelGroups": ["missing.json"]})", "missing.json: cannot be read"},
        {R"({"_loopableLevelGroups": [7]})",
         "w.json: _loopableLevelGroups[0]: expected a level group file name or null, got a number"},
        {R"({"_loopableLevelGroups": ["g_bad_type.json"]})",
         "g_bad_type.json: type: expected \"SequentialLevelGroup\" or \"RangedLevelGroup\", got "
         "\"Sequential\""},
        {R"({"_loopableLevelGroups": ["g_bad_section.json"]})",
         "g_bad_section.json: _levels[1]._rules[0]._section: no section template named \"Z\""},
        {R"({"_loopableLevelGroups": ["g_bad_draws.json"]})",
         "g_bad_draws.json: _ranges[0]._rules[0]._drawsCount: expected an integer, got a string"},
        {R"({"_wrapper": {"_prependRule": {"_rules": [{"_bucket": "b_bad.json"}]}}})",
         "b_bad.json: _allowRepetitionWhenDrawing: expected a boolean, got a number"},
        {R"({"_loopableLevelGroups": ["g_negative.json"]})",
         "g_negative.json: _ranges[0]._range: must be 0 or more"},
        {R"([1, 2])", "w.json: expected an object, got an array"},
    };
    files["g_bad_type.json"] = R"({"type": "Sequential"})";
    files["g_bad_section.json"] = R"({"type": "SequentialLevelGroup", "_levels": [
        {"_rules": [{"_section": "A"}]}, {"_rules": [{"_section": "Z"}]}]})";
    files["g_bad_draws.json"] = R"({"type": "RangedLevelGroup", "_ranges": [
        {"_range": 1, "_rules": [{"_procedural": true, "_drawsCount": "two"}]}]})";
    files["g_negative.json"] = R"({"type": "RangedLevelGroup", "_ranges": [{"_range": -2, "_rules": []}]})";
    files["b_bad.json"] = R"({"_allowRepetitionWhenDrawing": 1})";
    for (const Case& c : cases) {
        files["w.json"] = c.json;
        ExpectError<LevelAssetError>([&] { Loader().LoadWorld("w.json"); }, c.message);
    }
    files["w.json"] = "{ not json";
    // ExpectError compares whole messages; here only the beginning is fixed, so the test catches
    // the error itself.
    try {
        Loader().LoadWorld("w.json");
        ADD_FAILURE();
    } catch (const LevelAssetError& e) {
        // Searching backwards from position 0 can match only at the very start, so a result of 0
        // means the message begins with this text.
        EXPECT_EQ(std::string(e.what()).rfind("w.json: not valid JSON", 0), 0u) << e.what();
    }
}

// Files that would overflow a count, make a build allocate without bound or reach outside
// the asset folder are refused, naming the file and the field.
TEST_F(LevelTest, HostileCountsAndReferencesAreRefused) {
    Templates({"A"});
    files["levels/b.json"] = R"({"_sections": ["A"]})";
    // One range of 2147483647 levels, the largest 32-bit signed integer, is accepted by itself.
    // The cases below make it fail by using the group twice.
    files["levels/huge.json"] =
        R"({"type": "RangedLevelGroup", "_ranges": [{"_range": 2147483647, "_rules": [{"_section": "A"}]}]})";
    files["levels/groups/up.json"] = R"({"type": "SequentialLevelGroup", "_levels": [
        {"_rules": [{"_procedural": true, "_bucket": "../b.json", "_drawsCount": 1}]}]})";
    const std::string draws = R"({"type": "SequentialLevelGroup", "_levels": [{"_rules": [
        {"_procedural": true, "_bucket": "b.json", "_drawsCount": DRAWS}]}]})";
    // Fills in the count on a copy, so the template text can be used again. The lambda returns by
    // value, so the reference that replace gives back does not outlive the local string.
    auto withDraws = [&](const std::string& count) {
        std::string text = draws;
        return text.replace(text.find("DRAWS"), 5, count);
    };
    files["levels/g_max.json"] = withDraws("2147483647");
    // This is 2^64 - 1. Cut down to 32 bits it would become -1, a count that quietly draws
    // nothing, so it must be refused as out of range.
    files["levels/g_wrap.json"] = withDraws("18446744073709551615");
    // Each count is below 4096, but together they ask for 8000. The error names _rules[1], the
    // rule at which the running total passes the limit.
    files["levels/g_sum.json"] = R"({"type": "SequentialLevelGroup", "_levels": [{"_rules": [
        {"_procedural": true, "_bucket": "b.json", "_drawsCount": 4000},
        {"_procedural": true, "_bucket": "b.json", "_drawsCount": 4000}]}]})";
    files["levels/g_ranges.json"] = R"({"type": "RangedLevelGroup", "_ranges": [
        {"_range": 2000000000, "_rules": [{"_section": "A"}]},
        {"_range": 2000000000, "_rules": [{"_section": "A"}]}]})";
    struct Case {
        const char* world;
        const char* message;
    };
    // Two huge groups in one list fail at the second entry; one in each list passes both lists and
    // fails only in the final sum, so that message names no field. The folder that must not be
    // left is levels, where the world file lies: "../levels/b.json" is refused although it leads
    // back to an existing file. The number 1e400 is refused for its size before its type is looked
    // at.
    const Case cases[] = {
        {R"({"_loopableLevelGroups": ["g_ranges.json"]})",
         "levels/g_ranges.json: _ranges[1]._range: the ranges add up to more than 2147483647 levels"},
        {R"({"_loopableLevelGroups": ["huge.json", "huge.json"]})",
         "levels/w.json: _loopableLevelGroups[1]: the groups hold more than 2147483647 levels"},
        {R"({"_introductoryLevelGroups": ["huge.json"], "_loopableLevelGroups": ["huge.json"]})",
         "levels/w.json: the groups hold more than 2147483647 levels"},
        {R"({"_loopableLevelGroups": ["g_max.json"]})",
         "levels/g_max.json: _levels[0]._rules[0]._drawsCount: must be 4096 or less"},
        {R"({"_loopableLevelGroups": ["g_wrap.json"]})",
         "levels/g_wrap.json: _levels[0]._rules[0]._drawsCount: integer out of range"},
        {R"({"_loopableLevelGroups": ["g_sum.json"]})",
         "levels/g_sum.json: _levels[0]._rules[1]: the rule asks for more than 4096 sections"},
        {R"({"_loopableLevelGroups": ["/etc/g.json"]})",
         "levels/w.json: _loopableLevelGroups[0]: \"/etc/g.json\" is not a path inside the asset folder"},
        {R"({"_loopableLevelGroups": ["../g.json"]})",
         "levels/w.json: _loopableLevelGroups[0]: \"../g.json\" leaves the asset folder"},
        {R"({"_loopableLevelGroups": ["groups/../../g.json"]})",
         "levels/w.json: _loopableLevelGroups[0]: \"groups/../../g.json\" leaves the asset folder"},
        {R"({"_wrapper": {"_prependRule": {"_rules": [{"_bucket": "../levels/b.json"}]}}})",
         "levels/w.json: _wrapper._prependRule._rules[0]._bucket: \"../levels/b.json\" leaves the asset "
         "folder"},
        {R"({"_name": 1e400})", "levels/w.json: _name: a number beyond double range"},
    };
    for (const Case& c : cases) {
        files["levels/w.json"] = c.world;
        ExpectError<LevelAssetError>([&] { Loader().LoadWorld("levels/w.json"); }, c.message);
    }
    // Climbing back within the folder is fine.
    files["levels/w.json"] = R"({"_loopableLevelGroups": ["groups/up.json"]})";
    EXPECT_EQ(Names(Loader().LoadWorld("levels/w.json")->GetLevel(0)), Names_{"A"});
}

TEST_F(LevelTest, SectionValidationMakesSizesAbsoluteAndScalesScalables) {
    auto& child = Create("Ground");
    auto& section = Create("Section").AddComponent<LevelSection>();
    // Applying the fields is enough to run the validation, as nothing else is called before the
    // checks. The null among the scalables must be skipped.
    Engine::Fields::Apply(section,
                          {{"_size", Engine::Vector3(-2, 3, -4)},
                           {"_optionalScalables", Engine::ObjectList{{&child.GetTransform(), nullptr}}}});
    EXPECT_EQ(section.Size(), Engine::Vector3(2, 3, 4));
    // The child gets the corrected size and not the raw (-2, 3, -4), so sizes have to be made
    // absolute before they are copied to the scalables.
    EXPECT_EQ(child.GetTransform().LocalScale(), Engine::Vector3(2, 3, 4));
}

}  // namespace
}  // namespace LevelTests
