# cmake --install: the game as a Linux desktop application. The binary looks for its data in
# share/tarvenza beside its own folder (Vfs::app_dir_of_program), so the two places are fixed
# here rather than taken from GNUInstallDirs, whose settings could pull them apart.
install(TARGETS tarvenza RUNTIME DESTINATION bin)

# Only what the game loads: the art sources of tools/art, the translators' notes and checker
# stay behind. assets/ brings the Fredoka font along when tools/setup.sh has fetched it.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/content ${PROJECT_SOURCE_DIR}/assets
                  ${PROJECT_SOURCE_DIR}/audio ${PROJECT_SOURCE_DIR}/legal
        DESTINATION share/tarvenza)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/locale/ DESTINATION share/tarvenza/locale
        FILES_MATCHING PATTERN "*.txt")

install(FILES ${PROJECT_SOURCE_DIR}/packaging/tarvenza.desktop DESTINATION share/applications)

# The menu icon is the game's logo centred on a transparent square, made at build time.
set(TARVENZA_ICON_SIZES 256 64)
find_program(TARVENZA_IMAGEMAGICK NAMES convert-im6.q16 magick convert)
if(TARVENZA_IMAGEMAGICK)
  set(logo ${PROJECT_SOURCE_DIR}/assets/paint/logo.webp)
  set(icons)
  foreach(size IN LISTS TARVENZA_ICON_SIZES)
    set(icon ${PROJECT_BINARY_DIR}/icons/${size}x${size}/tarvenza.png)
    add_custom_command(
      OUTPUT ${icon}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/icons/${size}x${size}
      COMMAND ${TARVENZA_IMAGEMAGICK} ${logo} -resize ${size}x${size} -background none
              -gravity center -extent ${size}x${size} -strip ${icon}
      DEPENDS ${logo}
      COMMENT "Drawing the ${size} px menu icon"
      VERBATIM)
    list(APPEND icons ${icon})
    install(FILES ${icon} DESTINATION share/icons/hicolor/${size}x${size}/apps)
  endforeach()
  add_custom_target(tarvenza_icons ALL DEPENDS ${icons})
else()
  message(STATUS "ImageMagick not found: the installed game comes without a menu icon")
endif()
