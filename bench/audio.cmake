fl_bench(audio_bench ${CMAKE_CURRENT_LIST_DIR}/AudioBench.cpp DEPS fallline_engine_audio)
