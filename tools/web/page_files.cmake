# Writes the page's files beside the game's program after each link (CMakeLists.txt, the browser
# build): index.html, page.js and the manifest from app/web, the manifest's icons scaled from the
# game's icon, and the offline worker, whose cache is named after a hash of everything it keeps.
#   cmake -DSOURCE=app/web -DOUT=build/web -DICON=assets/sprites/icon.png -P page_files.cmake
foreach(f index.html page.js vesper.webmanifest)
  configure_file(${SOURCE}/${f} ${OUT}/${f} COPYONLY)
endforeach()
foreach(size 192 512)
  execute_process(COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/scale_icon.py ${ICON}
                          ${OUT}/icon-${size}.png ${size} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "page files: could not scale ${ICON} to ${size} pixels")
  endif()
endforeach()
set(hashes "")
foreach(f index.html page.js vesper.webmanifest vesper.js vesper.wasm vesper.data icon-192.png icon-512.png)
  file(SHA256 ${OUT}/${f} h)
  string(APPEND hashes "${h}")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING "${version}" 0 16 VESPER_WEB_VERSION)
configure_file(${SOURCE}/sw.js ${OUT}/sw.js @ONLY)
