fl_bench(session_bench ${CMAKE_CURRENT_LIST_DIR}/SessionBench.cpp DEPS fallline_session)
target_sources(session_bench PRIVATE ${CMAKE_CURRENT_LIST_DIR}/AllocationCounter.cpp)
