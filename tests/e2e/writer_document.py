# SPDX-FileCopyrightText: 2026 The Kelmora developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Prints, as JSON, the paragraphs of the document a running word processor shows, each with its
text and the faces of its pieces (Western, Asian, complex script). Run with the Python that the
office suite's UNO bridge belongs to, given the name of the pipe the suite accepts on."""

import json
import sys

import uno


def main(pipe):
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext(
        "com.sun.star.bridge.UnoUrlResolver", local)
    context = resolver.resolve(f"uno:pipe,name={pipe};urp;StarOffice.ComponentContext")
    desktop = context.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", context)
    documents = desktop.getComponents().createEnumeration()
    paragraphs = []
    while documents.hasMoreElements():
        document = documents.nextElement()
        if not document.supportsService("com.sun.star.text.TextDocument"):
            continue
        found = document.getText().createEnumeration()
        while found.hasMoreElements():
            paragraph = found.nextElement()
            if not paragraph.supportsService("com.sun.star.text.Paragraph"):
                continue
            pieces = []
            portions = paragraph.createEnumeration()
            while portions.hasMoreElements():
                portion = portions.nextElement()
                pieces.append([portion.getString(), portion.CharFontName,
                               portion.CharFontNameAsian, portion.CharFontNameComplex])
            paragraphs.append({"text": paragraph.getString(), "pieces": pieces})
    print(json.dumps(paragraphs))


if __name__ == "__main__":
    main(sys.argv[1])
