# The yardstick of the game's launch time (bench/launch-time runs both).
add_executable(bare_window ${CMAKE_CURRENT_SOURCE_DIR}/bare_window.cpp)
target_link_libraries(bare_window PRIVATE SDL2::SDL2)
