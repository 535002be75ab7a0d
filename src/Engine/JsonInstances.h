// nlohmann's JSON, compiled once: its document types (json and the ordered Document of
// Engine/Json.h), their parsers for text, C strings and streams, the serialiser and the
// iterators are instantiated in JsonInstances.cpp and only declared to every other file, which
// would otherwise compile its own copy of them. The native builds define SLIDEPAINT_JSON_INSTANCES.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#if defined(SLIDEPAINT_JSON_INSTANCES)
#if defined(SLIDEPAINT_JSON_INSTANTIATE)
#define SLIDEPAINT_JSON_INSTANCE template
#else
#define SLIDEPAINT_JSON_INSTANCE extern template
#endif

// The classes for one document type (its object map as the argument).
#define SLIDEPAINT_JSON_INSTANCES_OF(Map)                                                                              \
    SLIDEPAINT_JSON_INSTANCE class basic_json<Map>;                                                                    \
    SLIDEPAINT_JSON_INSTANCE class detail::serializer<basic_json<Map>>;                                                \
    SLIDEPAINT_JSON_INSTANCE class detail::json_sax_dom_parser<basic_json<Map>>;                                       \
    SLIDEPAINT_JSON_INSTANCE class detail::json_sax_dom_callback_parser<basic_json<Map>>;                              \
    SLIDEPAINT_JSON_INSTANCE class detail::lexer<basic_json<Map>,                                                      \
                                                 detail::iterator_input_adapter<std::string::const_iterator>>;         \
    SLIDEPAINT_JSON_INSTANCE class detail::parser<basic_json<Map>,                                                     \
                                                  detail::iterator_input_adapter<std::string::const_iterator>>;        \
    SLIDEPAINT_JSON_INSTANCE class detail::lexer<basic_json<Map>, detail::iterator_input_adapter<const char*>>;        \
    SLIDEPAINT_JSON_INSTANCE class detail::parser<basic_json<Map>, detail::iterator_input_adapter<const char*>>;       \
    SLIDEPAINT_JSON_INSTANCE class detail::lexer<basic_json<Map>, detail::input_stream_adapter>;                       \
    SLIDEPAINT_JSON_INSTANCE class detail::parser<basic_json<Map>, detail::input_stream_adapter>;                      \
    SLIDEPAINT_JSON_INSTANCE class detail::iter_impl<const basic_json<Map>>;

NLOHMANN_JSON_NAMESPACE_BEGIN
SLIDEPAINT_JSON_INSTANCES_OF(std::map)
SLIDEPAINT_JSON_INSTANCES_OF(ordered_map)
NLOHMANN_JSON_NAMESPACE_END

#undef SLIDEPAINT_JSON_INSTANCES_OF
#undef SLIDEPAINT_JSON_INSTANCE
#endif
