#!/bin/sh
# Hand-run field test (not in CI): an archive with one 200 MB attachment, converted to PST, MSG
# and EML; checks that each output carries the attachment's exact bytes.
#   tests/manual/big_attachment.sh build [WORKDIR]
set -eu
build=$1
work=${2:-$(mktemp -d)}
mkdir -p "$work"
here=$(cd "$(dirname "$0")" && pwd)
OLMGEN=$here /usr/bin/python3 - "$work/big.olm" <<'PY'
import os, sys, hashlib
sys.path.insert(0, os.environ["OLMGEN"])
from olmgen import Olm, mail_xml, attachment_xml
data = os.urandom(1 << 20) * 200
o = Olm()
url = o.attachment("alice@example.com", "big.bin", data)
o.mail("alice@example.com", "Inbox", mail_xml(subject="200 MB", sender=("S", "s@x.org"), plain="big",
       attachments=[attachment_xml("big.bin", url, "bin")]))
o.write(sys.argv[1])
open(sys.argv[1] + ".sha256", "w").write(hashlib.sha256(data).hexdigest())
PY
want=$(cat "$work/big.olm.sha256")
for f in pst msg eml; do
    rm -rf "$work/$f"; mkdir -p "$work/$f"
    /usr/bin/time -f "$f: %e s, %M KB peak" "$build/cli/olmconv" convert "$work/big.olm" --format $f --dest "$work/$f" >/dev/null
done
pst=$(ls "$work"/pst/*/*.pst)
"$build/pst-tool" check "$pst"
(cd "$work" && pffexport -q -t pffx "$pst" >/dev/null && sha256sum pffx.export/*/Inbox/Message00001/Attachments/1_big.bin)
/usr/bin/python3 - "$work" "$want" <<'PY'
import sys, glob, hashlib, email, olefile
from email import policy
work, want = sys.argv[1], sys.argv[2]
eml = glob.glob(work + "/eml/*/*/Inbox/*.eml")[0]
m = email.message_from_binary_file(open(eml, "rb"), policy=policy.default)
got = [hashlib.sha256(p.get_payload(decode=True)).hexdigest() for p in m.iter_attachments()]
print("eml attachment", "ok" if got == [want] else "DIFFERS")
msg = glob.glob(work + "/msg/*/*/Inbox/*.msg")[0]
ole = olefile.OleFileIO(msg)
data = ole.openstream("__attach_version1.0_#00000000/__substg1.0_37010102").read()
print("msg attachment", "ok" if hashlib.sha256(data).hexdigest() == want else "DIFFERS")
PY
echo "pst attachment should be $want"
