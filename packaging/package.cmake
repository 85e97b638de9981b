# The Debian package, made by CPack from the install rules: scripts/package builds it.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME fistlab)
set(CPACK_PACKAGE_VENDOR "the fistlab developers")
set(CPACK_PACKAGE_CONTACT "${FISTLAB_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "record and analyze the timing of hand-sent Morse code")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "fistlab is a kit of programs for ham operators and telegraph hobbyists who\n"
    "want to see their own fist, in American or International Morse. The\n"
    "recorders Ostbrook and Quenlow time every mark and space keyed on a hand key\n"
    "(the Space bar, a mouse button or a joystick button) to about two\n"
    "milliseconds, sound a sidetone and show live statistics. The analyzers\n"
    "Keldrin and Varnost sort a recording into element classes, report averages,\n"
    "ratios, speeds and standard deviations, draw histograms and decode the\n"
    "recording word by word. The scopes show the microphone trace by trace:\n"
    "Tillamar a keyed tone through a band-pass filter, Marrowby the plain signal\n"
    "or its envelope. fistlab-run runs any of them on a scripted headless machine;\n"
    "fistlab-report writes the analysis of recordings as JSON, CSV, pictures and\n"
    "an HTML page, scored against the text meant; fist-events keys a text with a\n"
    "model of a human fist and fist-from-audio makes a recording from a recorded\n"
    "keyed tone.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
