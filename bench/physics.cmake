fl_bench(physics_bench ${CMAKE_CURRENT_LIST_DIR}/PhysicsBench.cpp DEPS fallline_engine_physics)
