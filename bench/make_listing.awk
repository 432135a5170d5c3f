# Writes a deterministic program listing of n lines, every line exactly 132
# characters wide, with a page of 60 lines: from line 61 on, every 60th line
# begins with a form feed (ASCII 12) that opens the next page; the 132
# characters follow it.
#
#   awk -v n=5000 -f make_listing.awk > listing.txt
BEGIN {
    if (n == "") n = 5000
    split("MOVE ADD SUBTRACT COMPUTE PERFORM IF DISPLAY READ WRITE CALL", verb, " ")
    split("CUSTOMER-BALANCE INVOICE-TOTAL TAX-AMOUNT LINE-COUNT REGION-CODE ORDER-QTY UNIT-PRICE DISCOUNT-RATE", noun, " ")
    for (i = 1; i <= n; i++) {
        s = sprintf("%06d  %-8s %-18s %-18s %-20s  *> SEQ %06d CHK %05d  %-10s PAGE %04d LINE %02d",
                    i, verb[(i * 7) % 10 + 1], noun[(i * 3) % 8 + 1], noun[(i * 5) % 8 + 1],
                    "WS-" noun[(i * 11) % 8 + 1], (i * 13) % 1000000, (i * i) % 99991,
                    "ACCT-" (i % 997), int((i - 1) / 60) + 1, (i - 1) % 60 + 1)
        while (length(s) < 132) s = s "."
        s = substr(s, 1, 132)
        if (i > 1 && (i - 1) % 60 == 0) s = "\f" s
        print s
    }
}
