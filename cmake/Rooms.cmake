# Every folder under src/ is one static library ("room"); its sources are globbed so that
# a new file needs no CMake edit. Each room links only the rooms it really uses, which keeps
# the core free of Widgets and lets one room build while another is being worked on.
function(vkd_add_room name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp)
  if(sources)
    file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.h)
    add_library(vkd_${name} STATIC ${sources} ${headers})
    target_include_directories(vkd_${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(vkd_${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(vkd_${name} INTERFACE)
    target_include_directories(vkd_${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(vkd_${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# One test executable per room, from every tests/<room>/*.cpp; cases are discovered by CTest.
function(vkd_add_room_tests room)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${room}/*.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/${room}/*.h)
  if(NOT sources)
    return()
  endif()
  add_executable(test_${room} ${sources})
  target_link_libraries(test_${room} PRIVATE ${ARG_DEPS} vkd_testsupport GTest::gtest GTest::gmock)
  gtest_discover_tests(test_${room}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8" TIMEOUT 300)
endfunction()
