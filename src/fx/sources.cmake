# Effects: one file per effect (every fx_*.cpp here, found when the build configures: a new
# effect's file needs no line here), the schedule that lists them, plus the shared helpers.
file(GLOB effect_files CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/fx_*.cpp")
target_sources(jubilee_fx PRIVATE
  ${effect_files}
  ${CMAKE_CURRENT_LIST_DIR}/schedule.cpp
  ${CMAKE_CURRENT_LIST_DIR}/point_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ramps.cpp
  ${CMAKE_CURRENT_LIST_DIR}/motion_steps.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shader_constants.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shader_material.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scene_path.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scene_fx.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scene_textures.cpp
)
