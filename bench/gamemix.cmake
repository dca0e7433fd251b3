fl_bench(game_mix_bench ${CMAKE_CURRENT_LIST_DIR}/GameMixBench.cpp DEPS fallline_game)
