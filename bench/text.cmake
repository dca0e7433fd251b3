fl_bench(text_bench ${CMAKE_CURRENT_LIST_DIR}/TextBench.cpp DEPS fallline_engine_ui)
target_sources(text_bench PRIVATE ${CMAKE_CURRENT_LIST_DIR}/AllocationCounter.cpp)
