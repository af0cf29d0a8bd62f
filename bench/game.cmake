piecewise_benchmark(game_bench
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/game_bench.cpp ${PROJECT_SOURCE_DIR}/tests/gameplay/GameWorld.cpp
  DEPS content gameplay test_support)
target_compile_definitions(game_bench PRIVATE PIECEWISE_BUILD_ASSET_DIR="${PIECEWISE_ASSET_DIR}")
add_dependencies(game_bench levels ui_art sounds)
