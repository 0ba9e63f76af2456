# How the folders become libraries, and what keeps the build quick as screens and tests are added
# (docs/build.md has the measurements behind each choice).
#
# - BROKER_SHARED_LIBS: the layers are shared libraries. Each test program then links against
#   them in a moment instead of copying the application into itself; linking was most of the
#   time of the test programs. The application links the same objects as archives
#   (<layer>_static), so that its start loads none of them.
# - BROKER_UNITY (on): a library's sources are compiled in batches (BROKER_UNITY_BATCH, sixteen),
#   so the Qt headers are parsed once a batch. Names in anonymous namespaces must differ between
#   the files of a library.
# - BROKER_PCH (off): precompiled Qt headers. On these machines loading the 200-300 MB header
#   image cost as much as parsing the headers it holds, so it saves nothing.
# - The linker: lld when the compiler can use it, else gold; both much quicker than ld.bfd.

if(BROKER_SHARED_LIBS)
    set(BROKER_LIBRARY_TYPE SHARED)
else()
    set(BROKER_LIBRARY_TYPE STATIC)
endif()

include(CheckLinkerFlag)
check_linker_flag(CXX "-fuse-ld=lld" BROKER_HAVE_LLD)
if(BROKER_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
else()
    check_linker_flag(CXX "-fuse-ld=gold" BROKER_HAVE_GOLD)
    if(BROKER_HAVE_GOLD)
        add_link_options(-fuse-ld=gold)
    endif()
endif()

# The Qt (and standard) headers most sources include. One list for libraries and test programs.
set(BROKER_PCH_HEADERS
    <functional> <memory> <optional> <vector> <algorithm>
    <QString> <QStringList> <QList> <QHash> <QMap> <QSet> <QByteArray> <QVariant> <QVariantMap>
    <QPointer> <QObject> <QMetaObject> <QJsonObject> <QJsonArray> <QJsonDocument> <QJsonValue>
    <QUrl> <QUrlQuery> <QDateTime> <QDir> <QFile> <QFileInfo> <QRegularExpression> <QTimer>
    <QCoreApplication> <QDebug> <QLoggingCategory>
    <QColor> <QFont> <QImage> <QPixmap> <QPainter> <QPainterPath> <QMouseEvent> <QResizeEvent>
    <QIcon>
    <QWidget> <QLabel> <QPushButton> <QToolButton> <QAbstractButton> <QLineEdit> <QBoxLayout>
    <QApplication> <QScrollArea> <QFrame> <QScrollBar>
    <QNetworkAccessManager> <QNetworkReply> <QNetworkRequest>)

# The precompiled headers are made once by a donor target and reused by every target compiled
# with the same flags. GCC takes a precompiled header only where every macro defined when it was
# made is defined the same way, and where -fPIC / -fPIE match. So:
# - libraries (-fPIC) share the donor below, which sees the Qt headers' folders but defines only
#   what Qt Core defines (every library defines at least that; the QT_<MODULE>_LIB macros of the
#   other modules are not read by these headers). A library that does not link Qt Widgets still
#   uses it, but cannot include a Widgets header of its own (not on its include path);
# - test programs (-fPIE) share one in tests/, with QtTest, which reads QT_WIDGETS_LIB and the
#   like: every test links the same Qt modules through testsupport_base.
if(BROKER_PCH)
    file(WRITE ${CMAKE_BINARY_DIR}/broker_pch_donor.cpp "// Only here to precompile headers.\n")
    add_library(broker_pch_lib STATIC ${CMAKE_BINARY_DIR}/broker_pch_donor.cpp)
    target_link_libraries(broker_pch_lib PRIVATE Qt6::Core)
    foreach(module Gui Widgets Network)
        target_include_directories(broker_pch_lib SYSTEM PRIVATE
            $<TARGET_PROPERTY:Qt6::${module},INTERFACE_INCLUDE_DIRECTORIES>)
    endforeach()
    target_precompile_headers(broker_pch_lib PRIVATE ${BROKER_PCH_HEADERS})
endif()

# Unity batches and the shared precompiled header for one library.
function(broker_speed_up target)
    if(BROKER_PCH)
        target_precompile_headers(${target} REUSE_FROM broker_pch_lib)
    endif()
    if(BROKER_UNITY)
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${BROKER_UNITY_BATCH})
    endif()
endfunction()

# broker_add_library(<name> SOURCES <files...> LINK <dependencies...>): one layer library, its
# dependencies public, the source tree on its include path.
function(broker_add_library name)
    cmake_parse_arguments(arg "" "" "SOURCES;LINK" ${ARGN})
    add_library(${name} ${BROKER_LIBRARY_TYPE} ${arg_SOURCES})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${arg_LINK})
    # A shared library names every library it uses: a missing one fails here, not in a program
    # that happens to link it. (The sanitizers' runtime comes with the program.)
    if(BROKER_SHARED_LIBS AND NOT BROKER_SANITIZE)
        target_link_options(${name} PRIVATE LINKER:--no-undefined)
    endif()
    broker_speed_up(${name})
    # <name>_static: the layer for the application's executable, which loads no shared object
    # of ours at start (each one cost the start-up its loading, relocations and initialisers).
    # With shared layers it is an archive of the same objects, built only for a program that
    # links it; the tests keep the shared libraries.
    if(BROKER_SHARED_LIBS)
        add_library(${name}_static STATIC EXCLUDE_FROM_ALL $<TARGET_OBJECTS:${name}>)
        set_target_properties(${name}_static PROPERTIES LINKER_LANGUAGE CXX AUTOMOC OFF)
        target_include_directories(${name}_static PUBLIC ${CMAKE_SOURCE_DIR})
        set(static_links)
        foreach(dep ${arg_LINK})
            # A layer made later (kits_views links kits) is known by generation time.
            list(APPEND static_links "$<IF:$<TARGET_EXISTS:${dep}_static>,${dep}_static,${dep}>")
        endforeach()
        target_link_libraries(${name}_static PUBLIC ${static_links})
    else()
        add_library(${name}_static ALIAS ${name})
    endif()
endfunction()

# The sources of a folder, absolute, and the key under which libraries claim parts of it.
macro(_broker_folder_sources dir)
    get_filename_component(_broker_dir ${dir} ABSOLUTE)
    file(GLOB_RECURSE _broker_all CONFIGURE_DEPENDS ${_broker_dir}/*.cpp ${_broker_dir}/*.h)
    # A sub-folder with a CMakeLists.txt of its own (ui/web, the web module) builds itself.
    file(GLOB_RECURSE _broker_own_lists ${_broker_dir}/*/CMakeLists.txt)
    foreach(_broker_own ${_broker_own_lists})
        get_filename_component(_broker_own_dir ${_broker_own} DIRECTORY)
        list(FILTER _broker_all EXCLUDE REGEX "^${_broker_own_dir}/")
    endforeach()
    string(MAKE_C_IDENTIFIER "${_broker_dir}" _broker_key)
endmacro()

# broker_library_files(<name> <dir> FILES <base names...> | REGEX <regex> LINK <dependencies...>):
# a library of the files of <dir> (recursively) named in FILES (without extension) or whose path
# matches REGEX. They are left out of a broker_library() of the same folder made after it.
function(broker_library_files name dir)
    cmake_parse_arguments(arg "" "REGEX" "FILES;LINK" ${ARGN})
    _broker_folder_sources(${dir})
    set(srcs)
    set(found)
    foreach(file ${_broker_all})
        get_filename_component(base ${file} NAME_WE)
        if(arg_FILES AND base IN_LIST arg_FILES)
            list(APPEND srcs ${file})
            list(APPEND found ${base})
        elseif(arg_REGEX AND file MATCHES "${arg_REGEX}")
            list(APPEND srcs ${file})
        endif()
    endforeach()
    foreach(base ${arg_FILES})
        if(NOT base IN_LIST found)
            message(FATAL_ERROR "${name}: no ${dir}/${base}.cpp or .h")
        endif()
    endforeach()
    set_property(GLOBAL APPEND PROPERTY BROKER_CLAIMED_${_broker_key} ${srcs})
    broker_add_library(${name} SOURCES ${srcs} LINK ${arg_LINK})
endfunction()

# broker_library(<name> <dir> <dependencies...>): a library of every source under <dir> that no
# broker_library_files() took before.
function(broker_library name dir)
    _broker_folder_sources(${dir})
    get_property(claimed GLOBAL PROPERTY BROKER_CLAIMED_${_broker_key})
    set(srcs ${_broker_all})
    if(claimed)
        list(REMOVE_ITEM srcs ${claimed})
    endif()
    broker_add_library(${name} SOURCES ${srcs} LINK ${ARGN})
endfunction()
