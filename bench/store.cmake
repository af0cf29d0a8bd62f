piecewise_benchmark(store_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/store_bench.cpp DEPS test_support)
