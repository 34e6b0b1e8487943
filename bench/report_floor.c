/* The floor for ledrep's batch report: the bytes of `ledrep --report=all --year=1986
   --date=DATE NAME` for the big account of make_big_account.py, written as plainly as C
   writes them, so bench/compare.sh can say how far ledrep is from the least any program
   could do. It knows only what that account needs: a checking account, a year file of
   1986 and a current file of that year, balances that stay in range.

     report_floor NAME DATE      (in the directory of NAME.986 and NAME.CUR) */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum { YEAR_HEADER = 9, CURRENT_HEADER = 19, RECORD = 34, PAGE_ENTRIES = 50, WIDTH = 80 };

static const char *const MONTHS[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                     "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
static char title[128];
static long balance;
static int on_page;

static unsigned char *read_file(const char *name) {
    FILE *f = fopen(name, "rb");
    if (!f) { perror(name); exit(1); }
    fseek(f, 0, SEEK_END);
    long size = ftell(f);
    unsigned char *bytes = malloc(size);
    rewind(f);
    if (fread(bytes, 1, size, f) != (size_t)size) { perror(name); exit(1); }
    fclose(f);
    return bytes;
}

static int u16(const unsigned char *p) { return p[0] | p[1] << 8; }
static int32_t s32(const unsigned char *p) { return (int32_t)(p[0] | p[1] << 8 | p[2] << 16 | (uint32_t)p[3] << 24); }

static void page_header(void) {
    int width = (int)strlen(title), left = (78 - width) / 2;
    printf("\r\n %*s%s%*s \r\n\r\n\r\n", left, "", title, 78 - width - left, "");
    fputs("  DATE     DESCRIPTION                C#    X   DEBIT      CREDIT     BALANCE   \r\n"
          "  ------   -----------------------   ----   -   --------   --------   --------\r\n", stdout);
}

/* Cents ending at `end`: a sign, the units when there are any, two decimals. */
static void amount(char *end, long cents) {
    unsigned long v = cents < 0 ? -cents : cents;
    *end-- = '0' + v % 10;
    *end-- = '0' + v / 10 % 10;
    *end-- = '.';
    for (v /= 100; v; v /= 10) *end-- = '0' + v % 10;
    if (cents < 0) *end = '-';
}

static void entry(const unsigned char *r) {
    int date = u16(r), day = date % 32, check = (int16_t)u16(r + 26), flags = u16(r + 28);
    int32_t cents = s32(r + 30);
    char line[WIDTH + 2];
    if (++on_page > PAGE_ENTRIES) {
        fputs("\r\n\f", stdout);
        page_header();
        on_page = 1;
    }
    balance += cents;
    memset(line, ' ', WIDTH);
    memcpy(line + 2, MONTHS[date / 32 % 16], 3);
    if (day >= 10) line[6] = '0' + day / 10;
    line[7] = '0' + day % 10;
    memcpy(line + 11, r + 2, strnlen((const char *)r + 2, 23));
    for (char *p = line + 40; check; check /= 10) *p-- = '0' + check % 10;
    if (flags & 0x8000) line[44] = 'X';
    if (flags & 0x0800) amount(line + 66, cents);
    else amount(line + 55, -(long)cents);
    amount(line + 77, balance);
    memcpy(line + WIDTH, "\r\n", 2);
    fwrite(line, 1, sizeof line, stdout);
}

int main(int argc, char **argv) {
    if (argc != 3) { fputs("usage: report_floor NAME DATE\n", stderr); return 2; }
    static char buffer[1 << 16];
    setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
    char name[64];
    snprintf(name, sizeof name, "%s.986", argv[1]);
    unsigned char *year = read_file(name);
    snprintf(name, sizeof name, "%s.CUR", argv[1]);
    unsigned char *current = read_file(name);
    snprintf(title, sizeof title, "%s - 1986 ENTRIES - %s ", argv[1], argv[2]);
    page_header();
    balance = s32(year + 5);
    for (int i = 0; i < u16(year + 1); ++i) entry(year + YEAR_HEADER + i * RECORD);
    for (int i = 0; i < u16(current + 1); ++i) {
        const unsigned char *r = current + CURRENT_HEADER + i * RECORD;
        if (u16(r) >> 9 == 86) entry(r);
    }
    fputs("\r\n\f", stdout);
    return fflush(stdout) != 0;
}
