piecewise_benchmark(runtime_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/runtime_bench.cpp ${CMAKE_CURRENT_SOURCE_DIR}/plain_objects.cpp DEPS platform)
