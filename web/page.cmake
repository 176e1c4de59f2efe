# Writes the page's files beside the program: index.html, shell.js, the manifest, icons,
# and the service worker with this build's version and file list.
#   cmake -DOUT=... -DPAGE=... -DICONS=... -P page.cmake
foreach(f index.html shell.js manifest.webmanifest)
  configure_file(${PAGE}/${f} ${OUT}/${f} COPYONLY)
endforeach()
set(svg ${ICONS}/hicolor/scalable/apps/org.cellwright.Cellwright.svg)
foreach(size 192 512)
  if(NOT EXISTS ${OUT}/icon-${size}.png OR ${svg} IS_NEWER_THAN ${OUT}/icon-${size}.png)
    execute_process(COMMAND rsvg-convert -w ${size} -h ${size} ${svg} -o ${OUT}/icon-${size}.png
      COMMAND_ERROR_IS_FATAL ANY)
  endif()
endforeach()
# Maskable: the icon in the middle 80 % on the page's background, corners included.
configure_file(${svg} ${OUT}/icon.svg COPYONLY)
file(WRITE ${OUT}/icon-maskable.svg "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' width='512' height='512'><rect width='512' height='512' fill='#ffffff'/><image x='51' y='51' width='410' height='410' xlink:href='icon.svg'/></svg>")
execute_process(COMMAND rsvg-convert -w 512 -h 512 ${OUT}/icon-maskable.svg -o ${OUT}/icon-maskable-512.png
  WORKING_DIRECTORY ${OUT} COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE ${OUT}/icon-maskable.svg ${OUT}/icon.svg)

set(files index.html shell.js manifest.webmanifest icon-192.png icon-512.png
  icon-maskable-512.png cellwright.js cellwright.wasm cellwright.data)
set(hashes "")
set(list "\"./\"")
foreach(f ${files})
  file(SHA256 ${OUT}/${f} h)
  string(APPEND hashes ${h})
  string(APPEND list ", \"${f}\"")
endforeach()
file(READ ${PAGE}/sw.js sw)
string(SHA256 version "${hashes}")
string(SUBSTRING ${version} 0 16 version)
string(REPLACE "@VERSION@" ${version} sw "${sw}")
string(REPLACE "@FILES@" "${list}" sw "${sw}")
file(WRITE ${OUT}/sw.js "${sw}")
