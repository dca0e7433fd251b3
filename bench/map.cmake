fl_bench(map_bench ${CMAKE_CURRENT_LIST_DIR}/MapBench.cpp DEPS fallline_session)
target_sources(map_bench PRIVATE ${CMAKE_CURRENT_LIST_DIR}/AllocationCounter.cpp)
