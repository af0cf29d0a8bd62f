piecewise_benchmark(data_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/data_bench.cpp DEPS data test_support)
