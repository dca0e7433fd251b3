/*
 * Turns achievement numbers and challenge run indexes into the text identifiers used for them.
 * ACHIEVEMENTS and ACHIEVEMENT_KEYS are parallel arrays, so an entry that is added, moved or
 * removed in one needs the same change in the other. CHALLENGE_LEADERBOARDS does the same job for
 * the runs. The arrays alone decide the numbers; the order of the constants has no effect on them.
 * Their sizes are written out: one initialiser too many does not compile, while one too few
 * compiles and leaves a null pointer at the end.
 */
#pragma once
// The game services' identifiers: one constant per achievement and per leaderboard. On this machine the
// game services are the local services layer, whose project names every board and achievement by its
// constant's own name, so the identifiers read as what they are in logs, scripts and the local store.

#include <array>

namespace fl::GPGSConstants {

// Achievements, in the order of their numbers 0 to 29.
inline constexpr const char* achievement_you_are_ready = "achievement_you_are_ready";
// Number 1: ACHIEVEMENTS[1] gives this text and ACHIEVEMENT_KEYS[1] gives "firstGold", so code
// that holds the number can reach either.
inline constexpr const char* achievement_gold_time = "achievement_gold_time";
// Number 2, key "allGold". Swapping it with number 1 in only one array would give each the other's
// key.
inline constexpr const char* achievement_nothing_but_gold = "achievement_nothing_but_gold";
// Number 3, key "challengeMountainUnlocked". The literal repeats the constant's name, so renaming
// one means changing both.
inline constexpr const char* achievement_challenge_mountain_unlocked =
    "achievement_challenge_mountain_unlocked";
// Number 4, key "firstYellow": the key speaks of a first one, which the identifier does not show.
inline constexpr const char* achievement_yellow_skull = "achievement_yellow_skull";
// Number 5, key "firstRed", right after its yellow counterpart in both arrays.
inline constexpr const char* achievement_red_skull = "achievement_red_skull";
// Number 6, key "challengeComplete". The key leaves out the mountain, so neither text can be built
// from the other.
inline constexpr const char* achievement_challenge_mountain_complete =
    "achievement_challenge_mountain_complete";
// Number 7, key "ashramFound".
inline constexpr const char* achievement_ashram_ahoy = "achievement_ashram_ahoy";
// Number 8, key "helicopterGary"; the identifier is written without the apostrophe, since it must
// match a C++ name.
inline constexpr const char* achievement_cant_get_away_from_gary = "achievement_cant_get_away_from_gary";
// Number 9, key "endOfTheWorld": the two texts share no word, and only the common index ties them
// together.
inline constexpr const char* achievement_apocalypse = "achievement_apocalypse";
// Number 10, key "investigatorChuck", the same words in the keys' camel case.
inline constexpr const char* achievement_investigator_chuck = "achievement_investigator_chuck";
// Number 11, key "deerKiller". Searching for one text will not find the other, so go through the
// index.
inline constexpr const char* achievement_hows_the_serenity = "achievement_hows_the_serenity";
// Number 12, key "burningTree", another pair that only the position joins.
inline constexpr const char* achievement_step_aside_moses = "achievement_step_aside_moses";
// Number 13, key "storyFinished".
inline constexpr const char* achievement_closure = "achievement_closure";
// Number 14, key "rank50"; the 50 appears only in the key.
inline constexpr const char* achievement_half_way_to_the_top = "achievement_half_way_to_the_top";
// Number 15, key "rank100". The numbers in the two texts differ, so read neither as the array
// index nor derive one from the other.
inline constexpr const char* achievement_level_110 = "achievement_level_110";
// Number 16, key "hitTenDeers". A challenge board, leaderboard_36__doe, ends in the same word but
// belongs to the other table.
inline constexpr const char* achievement_doe = "achievement_doe";
// Number 17, key "beatGoldTimebyTen", with a small "b" in "by". A lookup by text must use that
// exact spelling, which differs from the key after it.
inline constexpr const char* achievement_so_fast = "achievement_so_fast";
// Number 18, key "beatGoldTimeByTwenty", here with a capital "B" in "By".
inline constexpr const char* achievement_really_really_fast = "achievement_really_really_fast";
// Number 19, key "photoFinish".
inline constexpr const char* achievement_photo_finish = "achievement_photo_finish";
// Number 20, key "clipHundredFlags": the key names flags, although the identifier speaks of an
// edge as number 21 does.
inline constexpr const char* achievement_living_on_the_edge = "achievement_living_on_the_edge";
// Number 21, key "jumpHundredCliffs". Not to be confused with leaderboard_4__off_the_edge, which
// is the board of a challenge run.
inline constexpr const char* achievement_off_the_edge = "achievement_off_the_edge";
// Number 22, key "doubleCliffJump".
inline constexpr const char* achievement_double_cliff_jump = "achievement_double_cliff_jump";
// Number 23, key "explorer"; apart from the prefix, the identifier and the key are the same word.
inline constexpr const char* achievement_explorer = "achievement_explorer";
// Number 24, key "endlessUnlocked", the first of three neighbouring entries about the endless
// mode.
inline constexpr const char* achievement_endless_mode_unlocked = "achievement_endless_mode_unlocked";
// Number 25, key "endlessCompleted": the identifier says almost, the key says completed.
inline constexpr const char* achievement_almost_endless = "achievement_almost_endless";
// Number 26, key "crazyEndlessCompleted". What the identifier calls hardcore the key calls crazy,
// so a search for either word misses the other text.
inline constexpr const char* achievement_almost_endless_hardcore = "achievement_almost_endless_hardcore";
// Number 27, key "ski10000Metres"; the distance stands only in the key.
inline constexpr const char* achievement_cross_country_skiing = "achievement_cross_country_skiing";
// Number 28, key "ski100000Metres", ten times the figure in the key before it. The two keys differ
// by a single zero, so they are easy to mix up.
inline constexpr const char* achievement_marathon_skiing = "achievement_marathon_skiing";
// Number 29, key "completion", the last valid index. A further achievement would be number 30 and
// needs both array sizes raised to 31.
inline constexpr const char* achievement_all_done = "achievement_all_done";

// Leaderboards: the player's rank, the endless mountain in both modes, and each challenge run.
inline constexpr const char* leaderboard_level = "leaderboard_level";
// Not in CHALLENGE_LEADERBOARDS, and neither are the rank board and the hardcore board: these
// three have no run index and are reached by name.
inline constexpr const char* leaderboard_endless_mountain = "leaderboard_endless_mountain";
// A separate board from the normal endless one, so times or distances of the two modes need
// different identifiers. The double underscore is part of the text.
inline constexpr const char* leaderboard_endless_mountain__hardcore =
    "leaderboard_endless_mountain__hardcore";
// The number in the name counts from 1 and the array from 0, so this is CHALLENGE_LEADERBOARDS[0].
inline constexpr const char* leaderboard_1__pocket_rocket = "leaderboard_1__pocket_rocket";
// Run index 1. Passing the 2 from the name as the index would give the danger ice board instead.
inline constexpr const char* leaderboard_2__the_snake = "leaderboard_2__the_snake";
inline constexpr const char* leaderboard_3__danger_ice = "leaderboard_3__danger_ice";
// Run index 3; it shares its ending with achievement number 21, so keep the prefix when searching.
inline constexpr const char* leaderboard_4__off_the_edge = "leaderboard_4__off_the_edge";
inline constexpr const char* leaderboard_5__hard_turns = "leaderboard_5__hard_turns";
inline constexpr const char* leaderboard_6__ohh_deer = "leaderboard_6__ohh_deer";
inline constexpr const char* leaderboard_7__velocity = "leaderboard_7__velocity";
inline constexpr const char* leaderboard_8__mind_the_trees = "leaderboard_8__mind_the_trees";
inline constexpr const char* leaderboard_9__air_time = "leaderboard_9__air_time";
// Run index 9. The numbers have no leading zeros, so sorting the texts would put this board before
// leaderboard_2__the_snake; take the order from the array.
inline constexpr const char* leaderboard_10__the_forest = "leaderboard_10__the_forest";
inline constexpr const char* leaderboard_11__deep_snow_dodger = "leaderboard_11__deep_snow_dodger";
inline constexpr const char* leaderboard_12__good_work_orrin = "leaderboard_12__good_work_orrin";
inline constexpr const char* leaderboard_13__paradise_lost = "leaderboard_13__paradise_lost";
inline constexpr const char* leaderboard_14__ice_maiden = "leaderboard_14__ice_maiden";
inline constexpr const char* leaderboard_15__lumberjack_wanted = "leaderboard_15__lumberjack_wanted";
inline constexpr const char* leaderboard_16__the_cliff = "leaderboard_16__the_cliff";
inline constexpr const char* leaderboard_17__perseverance = "leaderboard_17__perseverance";
inline constexpr const char* leaderboard_18__country_road = "leaderboard_18__country_road";
inline constexpr const char* leaderboard_19__the_sum_of_all_deers = "leaderboard_19__the_sum_of_all_deers";
inline constexpr const char* leaderboard_20__sbend_speedway = "leaderboard_20__sbend_speedway";
// Run index 20, one less than the 21 in the name, like its neighbours.
inline constexpr const char* leaderboard_21__do_sweat_the_technique =
    "leaderboard_21__do_sweat_the_technique";
inline constexpr const char* leaderboard_22__leap_of_faith = "leaderboard_22__leap_of_faith";
// Run index 22: the number to go by is the 23 after the prefix, and the 20 near the end belongs to
// the title.
inline constexpr const char* leaderboard_23__endurobear_20xx = "leaderboard_23__endurobear_20xx";
inline constexpr const char* leaderboard_24__the_diplomat = "leaderboard_24__the_diplomat";
inline constexpr const char* leaderboard_25__the_chute = "leaderboard_25__the_chute";
inline constexpr const char* leaderboard_26__the_corkscrew = "leaderboard_26__the_corkscrew";
inline constexpr const char* leaderboard_27__what_the_buck = "leaderboard_27__what_the_buck";
inline constexpr const char* leaderboard_28__the_squeeze = "leaderboard_28__the_squeeze";
inline constexpr const char* leaderboard_29__angular_madness = "leaderboard_29__angular_madness";
// Run index 29. The title reads like a gap, but the entry holds a place in the array: dropping it
// would move the ten boards after it down by one.
inline constexpr const char* leaderboard_30__untitled = "leaderboard_30__untitled";
inline constexpr const char* leaderboard_31__no_worries = "leaderboard_31__no_worries";
inline constexpr const char* leaderboard_32__tight_fit = "leaderboard_32__tight_fit";
inline constexpr const char* leaderboard_33__dont_lose_height = "leaderboard_33__dont_lose_height";
inline constexpr const char* leaderboard_34__cliffy_road = "leaderboard_34__cliffy_road";
inline constexpr const char* leaderboard_35__wafer_thin = "leaderboard_35__wafer_thin";
// Run index 35; achievement_doe is a different identifier, found in ACHIEVEMENTS.
inline constexpr const char* leaderboard_36__doe = "leaderboard_36__doe";
inline constexpr const char* leaderboard_37__times_up = "leaderboard_37__times_up";
inline constexpr const char* leaderboard_38__the_slalom_slope = "leaderboard_38__the_slalom_slope";
inline constexpr const char* leaderboard_39__slippery_slide = "leaderboard_39__slippery_slide";
// Run index 39, the last one. The array's 40 entries equal BoardWire::CHALLENGE_BOARDS, but the
// two figures are written separately, so a change to the number of runs has to reach both.
// Indexing with [] does not check the range.
inline constexpr const char* leaderboard_40__the_cliffening = "leaderboard_40__the_cliffening";

// Achievement n's identifier.
inline constexpr std::array<const char*, 30> ACHIEVEMENTS{achievement_you_are_ready,
                                                          achievement_gold_time,
                                                          achievement_nothing_but_gold,
                                                          achievement_challenge_mountain_unlocked,
                                                          achievement_yellow_skull,
                                                          achievement_red_skull,
                                                          achievement_challenge_mountain_complete,
                                                          achievement_ashram_ahoy,
                                                          achievement_cant_get_away_from_gary,
                                                          achievement_apocalypse,
                                                          achievement_investigator_chuck,
                                                          achievement_hows_the_serenity,
                                                          achievement_step_aside_moses,
                                                          achievement_closure,
                                                          achievement_half_way_to_the_top,
                                                          achievement_level_110,
                                                          achievement_doe,
                                                          achievement_so_fast,
                                                          achievement_really_really_fast,
                                                          achievement_photo_finish,
                                                          achievement_living_on_the_edge,
                                                          achievement_off_the_edge,
                                                          achievement_double_cliff_jump,
                                                          achievement_explorer,
                                                          achievement_endless_mode_unlocked,
                                                          achievement_almost_endless,
                                                          achievement_almost_endless_hardcore,
                                                          achievement_cross_country_skiing,
                                                          achievement_marathon_skiing,
                                                          achievement_all_done};
// The keys of achievement n, as the achievement screens and the ACHIEVEMENT lines name them.
inline constexpr std::array<const char*, 30> ACHIEVEMENT_KEYS{"tutorialComplete",
                                                              "firstGold",
                                                              "allGold",
                                                              "challengeMountainUnlocked",
                                                              "firstYellow",
                                                              "firstRed",
                                                              "challengeComplete",
                                                              "ashramFound",
                                                              "helicopterGary",
                                                              "endOfTheWorld",
                                                              "investigatorChuck",
                                                              "deerKiller",
                                                              "burningTree",
                                                              "storyFinished",
                                                              "rank50",
                                                              "rank100",
                                                              "hitTenDeers",
                                                              "beatGoldTimebyTen",
                                                              "beatGoldTimeByTwenty",
                                                              "photoFinish",
                                                              "clipHundredFlags",
                                                              "jumpHundredCliffs",
                                                              "doubleCliffJump",
                                                              "explorer",
                                                              "endlessUnlocked",
                                                              "endlessCompleted",
                                                              "crazyEndlessCompleted",
                                                              "ski10000Metres",
                                                              "ski100000Metres",
                                                              "completion"};
// Challenge run i's board (0-based): the constant numbered i + 1.
inline constexpr std::array<const char*, 40> CHALLENGE_LEADERBOARDS{leaderboard_1__pocket_rocket,
                                                                    leaderboard_2__the_snake,
                                                                    leaderboard_3__danger_ice,
                                                                    leaderboard_4__off_the_edge,
                                                                    leaderboard_5__hard_turns,
                                                                    leaderboard_6__ohh_deer,
                                                                    leaderboard_7__velocity,
                                                                    leaderboard_8__mind_the_trees,
                                                                    leaderboard_9__air_time,
                                                                    leaderboard_10__the_forest,
                                                                    leaderboard_11__deep_snow_dodger,
                                                                    leaderboard_12__good_work_orrin,
                                                                    leaderboard_13__paradise_lost,
                                                                    leaderboard_14__ice_maiden,
                                                                    leaderboard_15__lumberjack_wanted,
                                                                    leaderboard_16__the_cliff,
                                                                    leaderboard_17__perseverance,
                                                                    leaderboard_18__country_road,
                                                                    leaderboard_19__the_sum_of_all_deers,
                                                                    leaderboard_20__sbend_speedway,
                                                                    leaderboard_21__do_sweat_the_technique,
                                                                    leaderboard_22__leap_of_faith,
                                                                    leaderboard_23__endurobear_20xx,
                                                                    leaderboard_24__the_diplomat,
                                                                    leaderboard_25__the_chute,
                                                                    leaderboard_26__the_corkscrew,
                                                                    leaderboard_27__what_the_buck,
                                                                    leaderboard_28__the_squeeze,
                                                                    leaderboard_29__angular_madness,
                                                                    leaderboard_30__untitled,
                                                                    leaderboard_31__no_worries,
                                                                    leaderboard_32__tight_fit,
                                                                    leaderboard_33__dont_lose_height,
                                                                    leaderboard_34__cliffy_road,
                                                                    leaderboard_35__wafer_thin,
                                                                    leaderboard_36__doe,
                                                                    leaderboard_37__times_up,
                                                                    leaderboard_38__the_slalom_slope,
                                                                    leaderboard_39__slippery_slide,
                                                                    leaderboard_40__the_cliffening};

}  // namespace fl::GPGSConstants
