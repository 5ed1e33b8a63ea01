#!/usr/bin/env node
// Dumps what @kenjiuno/msgreader sees in an MSG file as JSON on stdout: every field it decodes for
// the message, its recipients and attachments (attachment bytes as length + sha256, embedded
// messages as their own field sets). A reader error ends the program with status 1.
'use strict';

const crypto = require('crypto');
const fs = require('fs');
const MsgReader = require('@kenjiuno/msgreader').default;

const sha256 = (buf) => crypto.createHash('sha256').update(buf).digest('hex');

// Copies the reader's fields, turning byte arrays into hashes and recursing into sub-objects.
function plain(fields) {
  const out = {};
  for (const [key, value] of Object.entries(fields)) {
    if (key === 'attachments' || key === 'recipients' || key === 'innerMsgContentFields') continue;
    if (value instanceof Uint8Array) out[key] = { length: value.length, sha256: sha256(value) };
    else out[key] = value;
  }
  return out;
}

function dumpFields(reader, fields) {
  const out = plain(fields);
  out.recipients = (fields.recipients || []).map(plain);
  out.attachments = (fields.attachments || []).map((a) => {
    const entry = plain(a);
    if (a.innerMsgContent) {
      entry.embedded = dumpFields(reader, a.innerMsgContentFields || {});
    } else {
      const content = reader.getAttachment(a).content;
      entry.length = content.length;
      entry.sha256 = sha256(content);
    }
    return entry;
  });
  return out;
}

function main() {
  const bytes = fs.readFileSync(process.argv[2]);
  const reader = new MsgReader(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.length));
  const fields = reader.getFileData();
  if (fields.error) throw new Error(fields.error);
  process.stdout.write(JSON.stringify(dumpFields(reader, fields)));
}

try {
  main();
} catch (err) {
  process.stderr.write('msgreader failed: ' + (err && err.stack ? err.stack : err) + '\n');
  process.exit(1);
}
