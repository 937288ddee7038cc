# The version both programs print.

foreach(program jubilee jubilee-capture)
  target_compile_definitions(${program} PRIVATE JUBILEE_VERSION="${PROJECT_VERSION}")
endforeach()
