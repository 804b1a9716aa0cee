# The Debian package, made by CPack from the install rules: `make deb` (see the Makefile).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zorubaton)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# The project has no public address yet; .invalid says so instead of borrowing a domain.
set(CPACK_PACKAGE_CONTACT "zor <zor@zorubaton.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arcade game: stomp the walkers with your falling ball")
set(CPACK_PACKAGE_DESCRIPTION
    "A small Japanese arcade game. Balls fall from the top of the arena; nudge
yours left and right onto the walkers strolling along the floor to stomp them.
Stomps build a chain that pushes a shared bar: a tug-of-war against a computer
pilot in the versus mode, stage clears in the score trial, and a watch mode for
either.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Read at run time, so no library dependency names them: the IPA fonts for the Japanese text
# and the General MIDI soundfont FluidSynth plays the tune with.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic, fonts-ipafont-mincho, timgm6mb-soundfont")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
