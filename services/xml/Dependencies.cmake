# libxml2 reads the SOAP envelopes (a SAX parse from memory, never from the network).
pkg_check_modules(XML_LIBXML2 REQUIRED IMPORTED_TARGET libxml-2.0)
target_link_libraries(${target} PUBLIC PkgConfig::XML_LIBXML2)
