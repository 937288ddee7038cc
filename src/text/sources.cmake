# Text subsystem: quad renderer, sprites, bitmap font and layout.
target_sources(jubilee_text PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/layout_area.cpp
  ${CMAKE_CURRENT_LIST_DIR}/quad_renderer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/texture_matrices.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sprite_making.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sprite.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bitmap_font.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_layout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_lines.cpp
)
