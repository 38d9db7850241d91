# OpenCV as imported targets opencv::MODULE, one place for every target that needs it.
# The distribution ships OpenCV without a CMake package or pkg-config file, so it is found by hand;
# its headers come in as system headers (they warn under C++20).
find_path(LUMORA_OPENCV_INCLUDE opencv2/core.hpp PATHS /usr/include/opencv4 REQUIRED)
foreach(module core imgproc imgcodecs features2d flann calib3d video videoio)
  find_library(LUMORA_OPENCV_${module} opencv_${module} REQUIRED)
  if(NOT TARGET opencv::${module})
    add_library(opencv::${module} UNKNOWN IMPORTED)
    set_target_properties(opencv::${module} PROPERTIES
      IMPORTED_LOCATION ${LUMORA_OPENCV_${module}}
      INTERFACE_INCLUDE_DIRECTORIES ${LUMORA_OPENCV_INCLUDE})
  endif()
endforeach()
