# What a cross-build for 64-bit Windows adds (cmake/mingw-w64-x86_64.cmake selects it).
#
# The modules carry the mingw runtime (libgcc, libstdc++, winpthread) inside them, so a
# user's machine needs no DLL beyond Windows' own.
add_link_options(-static)

# The test programs run under Wine, which shows this machine's file system as drive Z:.
set(VELLOMARIC_HOST_PATH_PREFIX "Z:")

# Debian's JUCE builds its modules against the system's zlib, libpng and libjpeg rather
# than the copies JUCE bundles, and wires them up for Linux only. The Windows build keeps
# to that: zlib from Debian's mingw-w64 package, libpng and libjpeg built here from
# Debian's source packages, in the versions Debian serves, with Debian's patches.
find_library(VELLOMARIC_MINGW_ZLIB NAMES libz.a REQUIRED)
find_path(VELLOMARIC_MINGW_ZLIB_INCLUDE zlib.h REQUIRED)

include(ExternalProject)

set(image_libraries_dir "${CMAKE_BINARY_DIR}/debian-image-libraries")
set(image_libraries_args
    -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/mingw-w64-x86_64.cmake
    -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_INSTALL_PREFIX=${image_libraries_dir}
    -DCMAKE_INSTALL_LIBDIR=${image_libraries_dir}/lib
    -DCMAKE_INSTALL_INCLUDEDIR=${image_libraries_dir}/include
    -DCMAKE_C_COMPILER_LAUNCHER=${CMAKE_C_COMPILER_LAUNCHER})

# Each source package is fetched through apt with a state of its own, so that the two
# downloads can run side by side.
function(vellomaric_add_debian_library name source_package library)
    ExternalProject_Add(${name}
        PREFIX "${image_libraries_dir}/${name}"
        DOWNLOAD_COMMAND "${PROJECT_SOURCE_DIR}/cmake/fetch-debian-source.sh" ${source_package}
            "${image_libraries_dir}/${name}/apt" "<SOURCE_DIR>"
        CMAKE_ARGS ${image_libraries_args} ${ARGN}
        BUILD_BYPRODUCTS "${image_libraries_dir}/lib/${library}")
endfunction()

vellomaric_add_debian_library(debian_libpng libpng1.6 libpng16.a
    -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_EXECUTABLES=OFF -DPNG_TESTS=OFF
    -DZLIB_LIBRARY=${VELLOMARIC_MINGW_ZLIB} -DZLIB_INCLUDE_DIR=${VELLOMARIC_MINGW_ZLIB_INCLUDE})

# Without SIMD, which would need an assembler; the images the editor decodes are PNGs.
vellomaric_add_debian_library(debian_libjpeg libjpeg-turbo libjpeg.a
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF)

# Debian's libjpeg development package installs the library's internal header too, and
# JUCE's loader asks for the internals.
ExternalProject_Add_Step(debian_libjpeg install_internal_header
    COMMAND "${CMAKE_COMMAND}" -E copy <SOURCE_DIR>/jpegint.h "${image_libraries_dir}/include/"
    DEPENDEES install)

add_library(VellomaricWindowsImageLibraries INTERFACE)
target_include_directories(VellomaricWindowsImageLibraries INTERFACE "${image_libraries_dir}/include")
# zlib by name, as Debian's JUCE links it for its own use, after libpng, which needs it too.
target_link_libraries(VellomaricWindowsImageLibraries INTERFACE
    "${image_libraries_dir}/lib/libpng16.a"
    "${image_libraries_dir}/lib/libjpeg.a"
    z)
