# A static library made of every source file in the calling folder (new files are picked up
# at the next build without touching this list).
function(tavro_folder_library name)
  cmake_parse_arguments(ARG "" "" "LINK" ${ARGN})
  file(GLOB _sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
                                       ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  list(FILTER _sources INCLUDE REGEX "\\.(cpp|h|qrc)$")
  set(_cpp ${_sources})
  list(FILTER _cpp INCLUDE REGEX "\\.cpp$")
  if(_cpp)
    add_library(${name} STATIC ${_sources})
    # A header added to the folder later must still reach moc in an existing build tree.
    set_property(TARGET ${name} APPEND PROPERTY AUTOGEN_TARGET_DEPENDS
                 ${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/${name}_autogen.dir/AutogenInfo.json)
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_LINK})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_LINK})
  endif()
endfunction()

# One test executable per test source file, so a half-written test never blocks the others.
function(tavro_folder_tests prefix)
  cmake_parse_arguments(ARG "" "" "LINK;LABELS" ${ARGN})
  file(GLOB _tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp)
  foreach(_src ${_tests})
    get_filename_component(_base ${_src} NAME_WE)
    set(_target ${prefix}_${_base})
    add_executable(${_target} ${_src})
    target_link_libraries(${_target} PRIVATE tavro_test_support ${ARG_LINK})
    set_target_properties(${_target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    gtest_discover_tests(${_target} DISCOVERY_MODE PRE_TEST
      PROPERTIES LABELS "${ARG_LABELS}" ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
      DISCOVERY_TIMEOUT 60)
  endforeach()
endfunction()
