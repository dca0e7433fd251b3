fl_bench(render_bench ${CMAKE_CURRENT_LIST_DIR}/RenderBench.cpp DEPS fallline_engine_render fallline_engine_platform)
