fl_bench(tween_bench ${CMAKE_CURRENT_SOURCE_DIR}/TweenBench.cpp DEPS fallline_foundation)
target_sources(tween_bench PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/AllocationCounter.cpp)
