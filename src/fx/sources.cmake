# Effects: one file per effect, the schedule that lists them, plus the shared helpers.
target_sources(jubilee_fx PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/schedule.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fx_logopts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/point_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ramps.cpp
  ${CMAKE_CURRENT_LIST_DIR}/motion_steps.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fx_puffpts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shader_constants.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shader_material.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fx_starttexts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fx_endtexts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scene_path.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scene_fx.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fx_ostrel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fx_wendrix.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fx_zarnel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fx_quorv.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fx_bramsk.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fx_vop.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fx_plimso.cpp
)
