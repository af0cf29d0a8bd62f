piecewise_benchmark(render_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/render_bench.cpp DEPS platform)
