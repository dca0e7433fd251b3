fl_bench(pool_bench ${CMAKE_CURRENT_SOURCE_DIR}/PoolBench.cpp DEPS fallline_foundation)
target_sources(pool_bench PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/AllocationCounter.cpp)
