#include "shell/gtk/app_scheme.h"

#include <libsoup/soup.h>

#include <string>

#include "assets/serve.h"

namespace kelu::shell::gtk {

namespace {

void fail(WebKitURISchemeRequest* request, const char* message) {
  GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, message);
  webkit_uri_scheme_request_finish_error(request, error);
  g_error_free(error);
}

void answer(WebKitURISchemeRequest* request, gpointer) {
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  const auto path = uri ? assets::request_path(uri) : std::nullopt;
  if (!path) {
    fail(request, "adresse hors de l'origine de la page");
    return;
  }
  auto response = assets::serve(*path);
  if (!response) {
    fail(request, "ressource introuvable");
    return;
  }
  const auto size = static_cast<gint64>(response->body.size());
  GBytes* bytes = g_bytes_new(response->body.data(), response->body.size());
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* reply = webkit_uri_scheme_response_new(stream, size);
  webkit_uri_scheme_response_set_content_type(reply, std::string(response->content_type).c_str());
  webkit_uri_scheme_response_set_status(reply, 200, "OK");
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  if (!response->policy.empty()) {
    soup_message_headers_append(headers, "Content-Security-Policy", response->policy.c_str());
  }
  webkit_uri_scheme_response_set_http_headers(reply, headers);
  webkit_uri_scheme_request_finish_with_response(request, reply);
  g_object_unref(reply);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

}  // namespace

void register_app_scheme(WebKitWebContext* context) {
  webkit_web_context_register_uri_scheme(context, "app", answer, nullptr, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, "app");
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "app");
}

}  // namespace kelu::shell::gtk
