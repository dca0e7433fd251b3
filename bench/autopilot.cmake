fl_bench(autopilot_bench ${CMAKE_CURRENT_LIST_DIR}/AutopilotBench.cpp DEPS fallline_session)
target_sources(autopilot_bench PRIVATE ${CMAKE_CURRENT_LIST_DIR}/AllocationCounter.cpp)
