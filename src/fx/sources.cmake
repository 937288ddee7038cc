# Effects: one file per effect plus the shared helpers.
target_sources(jubilee_lib PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/fx_logopts.cpp
)
