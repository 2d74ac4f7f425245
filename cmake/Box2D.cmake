# Box2D built by the project from Debian's source package, with the project's own floating-point
# rules: a prebuilt libbox2d is compiled however its architecture's packager chose (arm64's fuses
# multiply-adds), and then the same run simulates differently on a phone and on a PC.
# The source is fetched once per clone into build/third_party (cmake/fetch_box2d.sh);
# -DVESPER_BOX2D_SOURCE=DIR uses an unpacked copy instead.
set(VESPER_BOX2D_VERSION 2.4.1-3)
set(VESPER_BOX2D_SOURCE "${CMAKE_SOURCE_DIR}/build/third_party/box2d-${VESPER_BOX2D_VERSION}"
    CACHE PATH "Unpacked Box2D source (fetched from Debian when missing)")
if(NOT EXISTS "${VESPER_BOX2D_SOURCE}/src/dynamics/b2_world.cpp")
  execute_process(
    COMMAND bash ${CMAKE_SOURCE_DIR}/cmake/fetch_box2d.sh ${VESPER_BOX2D_SOURCE} ${VESPER_BOX2D_VERSION}
    RESULT_VARIABLE fetch_result)
  if(NOT fetch_result EQUAL 0)
    message(FATAL_ERROR "Box2D ${VESPER_BOX2D_VERSION}: fetching Debian's source package failed")
  endif()
endif()

file(GLOB_RECURSE box2d_srcs "${VESPER_BOX2D_SOURCE}/src/*.cpp")
# Box2D's settings file comes from third_party/box2d_user instead: the same defaults, with its
# heap memory through lists the physics world fills at load (Box2DHeap.h).
list(FILTER box2d_srcs EXCLUDE REGEX "/common/b2_settings\\.cpp$")
add_library(box2d STATIC ${box2d_srcs} ${CMAKE_SOURCE_DIR}/third_party/box2d_user/Box2DSettings.cpp
            ${CMAKE_SOURCE_DIR}/third_party/box2d_user/Box2DHeap.cpp)
add_library(box2d::box2d ALIAS box2d)
set_target_properties(box2d PROPERTIES CXX_STANDARD 11 CXX_EXTENSIONS OFF
                      POSITION_INDEPENDENT_CODE ON)
target_include_directories(box2d SYSTEM PUBLIC "${VESPER_BOX2D_SOURCE}/include")
target_include_directories(box2d PRIVATE "${VESPER_BOX2D_SOURCE}/src")

