#!/usr/bin/python3
"""A stand-in for the Microsoft identity platform and Microsoft Graph, for the Microsoft 365
client's tests and benchmark. Standard library only; listens on 127.0.0.1.

It keeps mailboxes in memory (mail folders, messages with attachments, contact folders,
contacts with photos, calendars with events, To Do lists with tasks), records every request
it receives, and misbehaves on request: 429 with Retry-After, 503, 401 after a token's end,
dropped connections (before or after carrying a request out) and slow answers.

Control endpoints (never recorded, never faulted), JSON in and out:
  GET  /_control/state      every mailbox's contents
  GET  /_control/requests   the recorded requests (method, path, query, headers, json, ...)
  POST /_control/faults     [{"method", "path" (regex), "action": "status"|"drop"|"drop_after"|"slow"|"hang",
                              "status", "retryAfter", "delay", "times", "skip"}]
  POST /_control/config     {"tokenLifetime", "latencyMs", "pageSize", "revokeTokens": true,
                             "devicePending": n}
  POST /_control/reset      forget requests (and with {"all": true} also mailboxes and faults)

Start: fake_graph.py --tenant T --client-id C --client-secret-file F --user U [--user U2]
It prints "PORT <n>" on its first line once it listens.
"""

import argparse
import base64
import hashlib
import json
import re
import secrets
import socket
import sys
import threading
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

SOURCE_KEY_ID = "String {E451A635-5BDD-4F37-B027-7930644172A8} Name KorvaleSourceKey"


class Store:
    def __init__(self, users):
        self.lock = threading.Lock()
        self.counter = 0
        self.users = [u.lower() for u in users]
        self.mailboxes = {}
        self.requests = []
        self.faults = []
        self.tokens = {}  # token -> expiry (monotonic)
        self.refresh_tokens = {}
        self.auth_codes = {}  # code -> challenge
        self.device_codes = {}  # device code -> pending polls left
        self.token_lifetime = 3599
        self.latency = 0.0
        self.page_size = 50
        self.device_pending = 1
        self.in_flight = {}
        self.max_in_flight = {}
        self.sessions = {}

    def new_id(self, prefix="AAMk"):
        self.counter += 1
        return "%s%06d" % (prefix, self.counter)

    def mailbox(self, user):
        user = user.lower()
        if user not in self.mailboxes:
            box = {
                "folders": {},  # id -> {id, displayName, parentFolderId}
                "messages": {},
                "contactFolders": {},
                "contacts": {},
                "calendars": {},
                "events": {},
                "lists": {},
                "tasks": {},
            }
            root = self.new_id("ROOT")
            box["root"] = root
            for name in ("Inbox", "Sent Items", "Drafts", "Deleted Items"):
                fid = self.new_id("FLD")
                box["folders"][fid] = {"id": fid, "displayName": name, "parentFolderId": root}
            cal = self.new_id("CAL")
            box["calendars"][cal] = {"id": cal, "name": "Calendar", "isDefault": True}
            box["defaultCalendar"] = cal
            lst = self.new_id("LST")
            box["lists"][lst] = {"id": lst, "displayName": "Tasks", "wellknownListName": "defaultList"}
            self.mailboxes[user] = box
        return self.mailboxes[user]


STORE = None
ARGS = None


def graph_error(code, message):
    return {"error": {"code": code, "message": message}}


def odata_text(text):
    return text.replace("''", "'")


def filter_matches(expression, entry, name_field):
    """The $filter forms the client sends: "<field> eq 'x'" and the extended-property Any()."""
    m = re.fullmatch(r"\s*(\w+) eq '((?:[^']|'')*)'\s*", expression)
    if m:
        field, value = m.group(1), odata_text(m.group(2))
        return str(entry.get(field, "")).lower() == value.lower()
    m = re.fullmatch(
        r"\s*singleValueExtendedProperties/Any\(ep: ep/id eq '((?:[^']|'')*)' and ep/value eq '((?:[^']|'')*)'\)\s*",
        expression)
    if m:
        pid, value = odata_text(m.group(1)), odata_text(m.group(2))
        for p in entry.get("singleValueExtendedProperties", []):
            if p.get("id", "").lower() == pid.lower() and p.get("value") == value:
                return True
        return False
    raise ValueError("unsupported $filter: " + expression)


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "FakeGraph/1.0"

    def log_message(self, fmt, *args):
        pass

    # -- plumbing ---------------------------------------------------------------------------

    def read_body(self):
        length = int(self.headers.get("Content-Length") or 0)
        data = b""
        while len(data) < length:
            chunk = self.rfile.read(length - len(data))
            if not chunk:
                break
            data += chunk
        return data

    def leave(self):
        # The request stops counting as under way before its answer is sent: a client that has the
        # answer may send the next one at once, and must not be counted twice.
        key, self.inflight_key = getattr(self, "inflight_key", None), None
        if key:
            with STORE.lock:
                STORE.in_flight[key] -= 1

    def reply(self, status, body=None, headers=None, raw=None, content_type="application/json"):
        self.leave()
        payload = raw if raw is not None else (b"" if body is None else json.dumps(body).encode("utf-8"))
        self.send_response(status)
        for k, v in (headers or {}).items():
            self.send_header(k, v)
        if payload or status not in (204,):
            self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(payload)))
        self.end_headers()
        if payload:
            self.wfile.write(payload)
        self.wfile.flush()

    def drop(self):
        self.leave()
        self.close_connection = True
        try:
            self.connection.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass

    def do_GET(self):
        self.handle_any("GET")

    def do_POST(self):
        self.handle_any("POST")

    def do_PUT(self):
        self.handle_any("PUT")

    def do_PATCH(self):
        self.handle_any("PATCH")

    def do_DELETE(self):
        self.handle_any("DELETE")

    def handle_any(self, method):
        parsed = urllib.parse.urlsplit(self.path)
        path = urllib.parse.unquote(parsed.path)
        query = dict(urllib.parse.parse_qsl(parsed.query, keep_blank_values=True))
        body = self.read_body()
        if path.startswith("/_control/"):
            return self.control(method, path, body)

        record = {
            "t": time.monotonic(),
            "method": method,
            "path": path,
            "rawPath": parsed.path,
            "query": query,
            "headers": {k: v for k, v in self.headers.items()},
            "length": len(body),
            "sha256": hashlib.sha256(body).hexdigest(),
            "conn": id(self.connection),
        }
        ctype = self.headers.get("Content-Type", "")
        if ctype.startswith("application/json"):
            try:
                record["json"] = json.loads(body.decode("utf-8")) if body else None
            except ValueError:
                record["json"] = "unparseable"
        elif ctype.startswith("application/x-www-form-urlencoded"):
            record["form"] = dict(urllib.parse.parse_qsl(body.decode("utf-8"), keep_blank_values=True))

        mailbox_key = None
        m = re.match(r"^/v1\.0/(?:users/([^/]+)|(me))(/.*)?$", path)
        if m:
            mailbox_key = (m.group(1) or ARGS.user[0]).lower()
        elif path.startswith("/upload/"):
            session = STORE.sessions.get(path.split("/")[2])
            mailbox_key = session["user"] if session else None

        with STORE.lock:
            STORE.requests.append(record)
            fault = self.pick_fault(method, path)
            if mailbox_key:
                n = STORE.in_flight.get(mailbox_key, 0) + 1
                STORE.in_flight[mailbox_key] = n
                STORE.max_in_flight[mailbox_key] = max(STORE.max_in_flight.get(mailbox_key, 0), n)
                self.inflight_key = mailbox_key
            record["inFlight"] = STORE.in_flight.get(mailbox_key, 0) if mailbox_key else 0
            latency = STORE.latency
        try:
            if latency:
                time.sleep(latency)
            if fault:
                action = fault.get("action", "status")
                if action == "slow":
                    time.sleep(fault.get("delay", 1.0))
                elif action == "drop":
                    record["answer"] = "dropped"
                    return self.drop()
                elif action == "hang":
                    # No answer for `delay` seconds, then the connection ends unanswered.
                    time.sleep(fault.get("delay", 5.0))
                    record["answer"] = "hung"
                    return self.drop()
                elif action == "status":
                    headers = {}
                    if "retryAfter" in fault:
                        headers["Retry-After"] = str(fault["retryAfter"])
                    status = fault.get("status", 503)
                    code = {400: "BadRequest", 429: "TooManyRequests", 503: "ServiceUnavailable", 401: "InvalidAuthenticationToken"}
                    record["answer"] = status
                    return self.reply(status, graph_error(code.get(status, "ErrorInternalServerError"), "injected"),
                                      headers)
            # Handlers share the store: one changes it at a time (the latency above is spent apart).
            with STORE.lock:
                status, payload, headers, raw = self.route(method, path, query, body)
            record["answer"] = status
            if fault and fault.get("action") == "drop_after":
                record["answer"] = "dropped after %d" % status
                return self.drop()
            if raw is not None:
                return self.reply(status, raw=raw, headers=headers, content_type=headers.pop("Content-Type", "application/octet-stream"))
            return self.reply(status, payload, headers)
        finally:
            self.leave()

    def pick_fault(self, method, path):
        for fault in STORE.faults:
            if fault.get("times", 1) <= 0:
                continue
            if fault.get("method") and fault["method"] != method:
                continue
            if fault.get("path") and not re.search(fault["path"], path):
                continue
            if fault.get("skip", 0) > 0:
                fault["skip"] -= 1
                continue
            fault["times"] = fault.get("times", 1) - 1
            return dict(fault)
        return None

    # -- control ----------------------------------------------------------------------------

    def control(self, method, path, body):
        data = json.loads(body.decode("utf-8")) if body else {}
        with STORE.lock:
            if path == "/_control/state":
                return self.reply(200, {"mailboxes": STORE.mailboxes, "maxInFlight": STORE.max_in_flight})
            if path == "/_control/requests":
                return self.reply(200, STORE.requests)
            if path == "/_control/faults":
                STORE.faults.extend(data if isinstance(data, list) else [data])
                return self.reply(200, {"faults": len(STORE.faults)})
            if path == "/_control/config":
                if "tokenLifetime" in data:
                    STORE.token_lifetime = data["tokenLifetime"]
                if "latencyMs" in data:
                    STORE.latency = data["latencyMs"] / 1000.0
                if "pageSize" in data:
                    STORE.page_size = data["pageSize"]
                if "devicePending" in data:
                    STORE.device_pending = data["devicePending"]
                if data.get("revokeTokens"):
                    STORE.tokens.clear()
                return self.reply(200, {})
            if path == "/_control/reset":
                STORE.requests.clear()
                STORE.max_in_flight.clear()
                if data.get("all"):
                    STORE.mailboxes.clear()
                    STORE.faults.clear()
                if data.get("faults"):
                    STORE.faults.clear()
                return self.reply(200, {})
        return self.reply(404, graph_error("NotFound", path))

    # -- routes -----------------------------------------------------------------------------

    def route(self, method, path, query, body):
        tenant = re.escape(ARGS.tenant)
        if re.fullmatch(r"/%s/oauth2/v2\.0/token" % tenant, path) and method == "POST":
            return self.token(body)
        if re.fullmatch(r"/%s/oauth2/v2\.0/devicecode" % tenant, path) and method == "POST":
            return self.devicecode(body)
        if re.fullmatch(r"/%s/oauth2/v2\.0/authorize" % tenant, path) and method == "GET":
            return self.authorize(query)
        if re.match(r"^/[^/]+/oauth2/", path):
            return 400, {"error": "invalid_request",
                         "error_description": "AADSTS90002: Tenant '%s' not found.\r\nTrace ID: 0" % path.split("/")[1]}, {}, None
        if path.startswith("/upload/"):
            return self.upload_chunk(method, path, body)
        m = re.match(r"^/v1\.0/(?:users/([^/]+)|(me))(/.*)?$", path)
        if not m:
            return 404, graph_error("BadRequest", "Resource not found for the segment."), {}, None
        token = self.headers.get("Authorization", "")
        if not token.startswith("Bearer "):
            return 401, graph_error("InvalidAuthenticationToken", "Access token is empty."), {}, None
        expiry = STORE.tokens.get(token[7:])
        if expiry is None or expiry < time.monotonic():
            return 401, graph_error("InvalidAuthenticationToken", "Lifetime validation failed, the token is expired."), {}, None
        user = (m.group(1) or ARGS.user[0]).lower()
        if user not in STORE.users:
            return 404, graph_error("ErrorInvalidUser", "The requested user '%s' is invalid." % user), {}, None
        box = STORE.mailbox(user)
        rest = m.group(3) or "/"
        try:
            data = json.loads(body.decode("utf-8")) if body and self.headers.get("Content-Type", "").startswith("application/json") else None
        except ValueError:
            return 400, graph_error("BadRequest", "Unable to read JSON request payload."), {}, None
        return self.mailbox_route(box, user, method, rest, query, data, body)

    def token(self, body):
        form = dict(urllib.parse.parse_qsl(body.decode("utf-8"), keep_blank_values=True))
        grant = form.get("grant_type")
        if form.get("client_id") != ARGS.client_id:
            return 400, {"error": "unauthorized_client",
                         "error_description": "AADSTS700016: Application with identifier '%s' was not found in the directory.\r\nTrace ID: 1" % form.get("client_id")}, {}, None
        if grant == "client_credentials":
            if form.get("client_secret") != ARGS.client_secret:
                return 401, {"error": "invalid_client",
                             "error_description": "AADSTS7000215: Invalid client secret provided. Ensure the secret being sent in the request is the client secret value, not the client secret ID.\r\nTrace ID: 2"}, {}, None
            if not form.get("scope", "").endswith("/.default"):
                return 400, {"error": "invalid_scope", "error_description": "AADSTS1002012: scope must end in /.default"}, {}, None
            return self.issue(refresh=False)
        if grant == "refresh_token":
            if form.get("refresh_token") not in STORE.refresh_tokens:
                return 400, {"error": "invalid_grant", "error_description": "AADSTS70000: refresh token is not valid"}, {}, None
            return self.issue(refresh=True)
        if grant == "authorization_code":
            challenge = STORE.auth_codes.pop(form.get("code", ""), None)
            verifier = form.get("code_verifier", "")
            computed = base64.urlsafe_b64encode(hashlib.sha256(verifier.encode()).digest()).decode().rstrip("=")
            if challenge is None or computed != challenge:
                return 400, {"error": "invalid_grant", "error_description": "AADSTS501481: The Code_Verifier does not match the code_challenge."}, {}, None
            return self.issue(refresh=True)
        if grant == "urn:ietf:params:oauth:grant-type:device_code":
            left = STORE.device_codes.get(form.get("device_code"))
            if left is None:
                return 400, {"error": "expired_token", "error_description": "AADSTS70019: code expired"}, {}, None
            if left > 0:
                STORE.device_codes[form["device_code"]] = left - 1
                return 400, {"error": "authorization_pending", "error_description": "AADSTS70016: pending"}, {}, None
            del STORE.device_codes[form["device_code"]]
            return self.issue(refresh=True)
        return 400, {"error": "unsupported_grant_type", "error_description": "AADSTS70003: unsupported"}, {}, None

    def issue(self, refresh):
        token = "tok-" + secrets.token_hex(12)
        STORE.tokens[token] = time.monotonic() + STORE.token_lifetime
        reply = {"token_type": "Bearer", "expires_in": STORE.token_lifetime, "access_token": token}
        if refresh:
            rt = "rt-" + secrets.token_hex(12)
            STORE.refresh_tokens[rt] = True
            reply["refresh_token"] = rt
        return 200, reply, {}, None

    def devicecode(self, body):
        code = "dc-" + secrets.token_hex(8)
        STORE.device_codes[code] = STORE.device_pending
        return 200, {"device_code": code, "user_code": "FAKE1234", "verification_uri": "https://microsoft.com/devicelogin",
                     "expires_in": 60, "interval": 1,
                     "message": "To sign in, use a web browser to open the page https://microsoft.com/devicelogin and enter the code FAKE1234 to authenticate."}, {}, None

    def authorize(self, query):
        if query.get("client_id") != ARGS.client_id or query.get("code_challenge_method") != "S256":
            return 400, {"error": "invalid_request"}, {}, None
        code = "ac-" + secrets.token_hex(8)
        STORE.auth_codes[code] = query.get("code_challenge")
        location = query["redirect_uri"] + "?" + urllib.parse.urlencode({"code": code, "state": query.get("state", "")})
        return 302, None, {"Location": location}, None

    # -- mailbox resources ------------------------------------------------------------------

    def page(self, items, query, path):
        items = list(items)
        if "$filter" in query:
            try:
                items = [i for i in items if filter_matches(query["$filter"], i, None)]
            except ValueError as e:
                return 400, graph_error("BadRequest", str(e)), {}, None
        skip = int(query.get("$skip", "0"))
        size = STORE.page_size
        reply = {"value": items[skip:skip + size]}
        if skip + size < len(items):
            q = dict(query)
            q["$skip"] = str(skip + size)
            reply["@odata.nextLink"] = "http://127.0.0.1:%d%s?%s" % (ARGS.port_bound, path, urllib.parse.urlencode(q))
        return 200, reply, {}, None

    def create_folder(self, table, parent, data, name_field, extra):
        name = (data or {}).get(name_field, "")
        if not name:
            return 400, graph_error("ErrorInvalidRequest", "name missing"), {}, None
        for f in table.values():
            if f.get("parentFolderId") == parent and f.get(name_field, "").lower() == name.lower():
                return 409, graph_error("ErrorFolderExists", "A folder with the specified name already exists."), {}, None
        fid = STORE.new_id("FLD")
        entry = {"id": fid, name_field: name, "parentFolderId": parent}
        entry.update(extra)
        table[fid] = entry
        return 201, entry, {}, None

    def create_item(self, box, kind, container, data):
        if not isinstance(data, dict):
            return 400, graph_error("BadRequest", "Empty Payload. JSON content expected."), {}, None
        if kind == "events" and data.get("attendees"):
            # A real service would send invitations now; the client must never ask for that.
            return 400, graph_error("FakeGraphInvitationRefused", "events with attendees send invitations"), {}, None
        if kind == "events" and data.get("transactionId"):
            for e in box["events"].values():
                if e.get("transactionId") == data["transactionId"]:
                    return 201, self.public(e), {}, None
        iid = STORE.new_id("ITM")
        entry = dict(data)
        entry["id"] = iid
        entry["parentFolderId"] = container
        attachments = entry.pop("attachments", [])
        entry["attachments"] = []
        if kind == "messages":
            flags = [p for p in entry.get("singleValueExtendedProperties", []) if p.get("id", "").lower() == "integer 0x0e07"]
            entry["isDraft"] = not flags or (int(flags[0]["value"]) & 8) != 0
        box[kind][iid] = entry
        for a in attachments:
            self.store_attachment(entry, a)
        return 201, self.public(entry), {}, None

    def store_attachment(self, entry, a):
        content = base64.b64decode(a.get("contentBytes", ""))
        att = {k: v for k, v in a.items() if k != "contentBytes"}
        att["id"] = STORE.new_id("ATT")
        att["size"] = len(content)
        att["sha256"] = hashlib.sha256(content).hexdigest()
        if len(content) <= 65536:
            att["contentBase64"] = base64.b64encode(content).decode()
        entry["attachments"].append(att)
        return att

    def public(self, entry):
        return {k: v for k, v in entry.items() if k not in ("photo",)}

    def find_item(self, box, iid):
        for kind in ("messages", "contacts", "events", "tasks"):
            if iid in box[kind]:
                return kind, box[kind][iid]
        return None, None

    def mailbox_route(self, box, user, method, rest, query, data, body):
        parts = [p for p in rest.split("/") if p]
        path = "/v1.0" + ("/users/" + user if not self.path.startswith("/v1.0/me") else "/me") + rest
        folders = box["folders"]

        # mail folders
        if parts[:1] == ["mailFolders"]:
            if len(parts) == 1:
                if method == "POST":
                    return self.create_folder(folders, box["root"], data, "displayName", {})
                return self.page([f for f in folders.values() if f["parentFolderId"] == box["root"]], query, path)
            fid = box["root"] if parts[1] in ("msgfolderroot",) else parts[1]
            if fid != box["root"] and fid not in folders:
                return 404, graph_error("ErrorItemNotFound", "The specified object was not found in the store."), {}, None
            if len(parts) == 2 and method == "GET":
                return 200, {"id": fid, "displayName": "Top of Information Store"}, {}, None
            if len(parts) == 3 and parts[2] == "childFolders":
                if method == "POST":
                    return self.create_folder(folders, fid, data, "displayName", {})
                return self.page([f for f in folders.values() if f["parentFolderId"] == fid], query, path)
            if len(parts) == 3 and parts[2] == "messages":
                if method == "POST":
                    return self.create_item(box, "messages", fid, data)
                return self.page([self.public(m) for m in box["messages"].values() if m["parentFolderId"] == fid], query, path)

        # contact folders and contacts
        if parts[:1] == ["contactFolders"]:
            table = box["contactFolders"]
            if len(parts) == 1:
                if method == "POST":
                    return self.create_folder(table, "contacts", data, "displayName", {})
                return self.page([f for f in table.values() if f["parentFolderId"] == "contacts"], query, path)
            fid = parts[1]
            if fid not in table:
                return 404, graph_error("ErrorItemNotFound", "The specified object was not found in the store."), {}, None
            if len(parts) == 3 and parts[2] == "childFolders":
                if method == "POST":
                    return self.create_folder(table, fid, data, "displayName", {})
                return self.page([f for f in table.values() if f["parentFolderId"] == fid], query, path)
            if len(parts) == 3 and parts[2] == "contacts":
                if method == "POST":
                    return self.create_item(box, "contacts", fid, data)
                return self.page([self.public(c) for c in box["contacts"].values() if c["parentFolderId"] == fid], query, path)
        if parts == ["contacts"]:
            if method == "POST":
                return self.create_item(box, "contacts", "contacts", data)
            return self.page([self.public(c) for c in box["contacts"].values() if c["parentFolderId"] == "contacts"], query, path)

        # calendars and events
        if parts == ["calendars"]:
            if method == "POST":
                return self.create_folder(box["calendars"], None, data, "name", {"isDefault": False})
            return self.page(list(box["calendars"].values()), query, path)
        if len(parts) == 3 and parts[0] == "calendars" and parts[2] == "events":
            if parts[1] not in box["calendars"]:
                return 404, graph_error("ErrorItemNotFound", "The specified object was not found in the store."), {}, None
            if method == "POST":
                return self.create_item(box, "events", parts[1], data)
            return self.page([self.public(e) for e in box["events"].values() if e["parentFolderId"] == parts[1]], query, path)
        if parts == ["calendar", "events"]:
            cal = box["defaultCalendar"]
            if method == "POST":
                return self.create_item(box, "events", cal, data)
            return self.page([self.public(e) for e in box["events"].values() if e["parentFolderId"] == cal], query, path)

        # To Do
        if parts[:2] == ["todo", "lists"]:
            lists = box["lists"]
            if len(parts) == 2:
                if method == "POST":
                    lid = STORE.new_id("LST")
                    lists[lid] = {"id": lid, "displayName": (data or {}).get("displayName", ""), "wellknownListName": "none"}
                    return 201, lists[lid], {}, None
                return self.page(list(lists.values()), query, path)
            lid = parts[2]
            if lid not in lists:
                return 404, graph_error("ErrorItemNotFound", "The specified object was not found in the store."), {}, None
            if len(parts) == 4 and parts[3] == "tasks":
                if method == "POST":
                    return self.create_item(box, "tasks", lid, data)
                tasks = [self.public(t) for t in box["tasks"].values() if t["parentFolderId"] == lid]
                if query.get("$expand") != "extensions":
                    tasks = [{k: v for k, v in t.items() if k != "extensions"} for t in tasks]
                return self.page(tasks, query, path)
            if len(parts) == 5 and parts[3] == "tasks" and method == "DELETE":
                if box["tasks"].pop(parts[4], None) is None:
                    return 404, graph_error("ErrorItemNotFound", "not found"), {}, None
                return 204, None, {}, None

        # single items: messages/{id}, contacts/{id}, events/{id} and their attachments, photos
        if len(parts) >= 2 and parts[0] in ("messages", "contacts", "events"):
            kind = parts[0]
            entry = box[kind].get(parts[1])
            if entry is None:
                return 404, graph_error("ErrorItemNotFound", "The specified object was not found in the store."), {}, None
            if len(parts) == 2 and method == "DELETE":
                del box[kind][parts[1]]
                return 204, None, {}, None
            if len(parts) == 2 and method == "GET":
                return 200, self.public(entry), {}, None
            if len(parts) == 3 and parts[2] == "attachments" and method == "POST" and kind != "contacts":
                if (data or {}).get("@odata.type") != "#microsoft.graph.fileAttachment":
                    return 400, graph_error("UnprocessableType", "Cannot process input of abstract type"), {}, None
                if len(base64.b64decode(data.get("contentBytes", ""))) > 3 * 1024 * 1024:
                    return 413, graph_error("ErrorRequestEntityTooLarge", "too large"), {}, None
                return 201, self.store_attachment(entry, data), {}, None
            if len(parts) == 4 and parts[2] == "attachments" and parts[3] == "createUploadSession" and method == "POST":
                info = (data or {}).get("AttachmentItem") or {}
                sid = secrets.token_hex(8)
                STORE.sessions[sid] = {"user": user, "kind": kind, "item": parts[1], "info": info, "next": 0,
                                       "hash": hashlib.sha256(), "size": int(info.get("size", 0))}
                url = "http://127.0.0.1:%d/upload/%s?authtoken=%s" % (ARGS.port_bound, sid, secrets.token_hex(16))
                return 201, {"uploadUrl": url, "expirationDateTime": "2099-01-01T00:00:00Z", "nextExpectedRanges": ["0-"]}, {}, None
            if len(parts) == 4 and parts[2] == "photo" and parts[3] == "$value" and method == "PUT" and kind == "contacts":
                entry["photo"] = {"contentType": self.headers.get("Content-Type"), "size": len(body),
                                  "sha256": hashlib.sha256(body).hexdigest()}
                return 200, None, {}, None
        return 404, graph_error("BadRequest", "Resource not found for the segment '%s'." % rest), {}, None

    def upload_chunk(self, method, path, body):
        sid = path.split("/")[2]
        session = STORE.sessions.get(sid)
        if session is None or method != "PUT":
            return 404, graph_error("ErrorItemNotFound", "upload session not found"), {}, None
        if "Authorization" in self.headers:
            return 400, graph_error("BadRequest", "upload requests must not carry an Authorization header"), {}, None
        m = re.fullmatch(r"bytes (\d+)-(\d+)/(\d+)", self.headers.get("Content-Range", ""))
        if not m:
            return 400, graph_error("InvalidContentRange", "missing Content-Range"), {}, None
        start, end, total = int(m.group(1)), int(m.group(2)), int(m.group(3))
        if start != session["next"] or end - start + 1 != len(body) or total != session["size"]:
            return 416, graph_error("InvalidRange", "expected %d" % session["next"]), {}, None
        session["hash"].update(body)
        session["next"] = end + 1
        if session["next"] < total:
            return 200, {"expirationDateTime": "2099-01-01T00:00:00Z", "nextExpectedRanges": [str(session["next"])]}, {}, None
        box = STORE.mailbox(session["user"])
        entry = box[session["kind"]].get(session["item"])
        del STORE.sessions[sid]
        if entry is None:
            return 404, graph_error("ErrorItemNotFound", "item gone"), {}, None
        att = {k: v for k, v in session["info"].items()}
        att["id"] = STORE.new_id("ATT")
        att["size"] = total
        att["sha256"] = session["hash"].hexdigest()
        att["viaUploadSession"] = True
        entry["attachments"].append(att)
        return 201, None, {"Location": "http://127.0.0.1:%d/v1.0/attachments/%s" % (ARGS.port_bound, att["id"])}, None


class Server(ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        # A client that gave up (timeout, kill) leaves a broken pipe behind; that is expected.
        if isinstance(sys.exc_info()[1], (BrokenPipeError, ConnectionResetError)):
            return
        super().handle_error(request, client_address)


def main():
    global STORE, ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--tenant", default="contoso-tenant")
    parser.add_argument("--client-id", default="app-id")
    parser.add_argument("--client-secret-file")
    parser.add_argument("--user", action="append", default=[])
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--latency-ms", type=float, default=0)
    ARGS = parser.parse_args()
    ARGS.client_secret = None
    if ARGS.client_secret_file:
        with open(ARGS.client_secret_file) as f:
            ARGS.client_secret = f.read().strip()
    if not ARGS.user:
        ARGS.user = ["adele@contoso.example"]
    STORE = Store(ARGS.user)
    STORE.latency = ARGS.latency_ms / 1000.0
    server = Server(("127.0.0.1", ARGS.port), Handler)
    ARGS.port_bound = server.server_address[1]
    print("PORT %d" % ARGS.port_bound, flush=True)
    try:
        server.serve_forever(poll_interval=0.2)
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
