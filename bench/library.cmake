piecewise_benchmark(library_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/library_bench.cpp DEPS content test_support)
target_compile_definitions(library_bench PRIVATE PIECEWISE_BUILD_ASSET_DIR="${PIECEWISE_ASSET_DIR}")
add_dependencies(library_bench levels ui_art)
