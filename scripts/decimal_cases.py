#!/usr/bin/python3
"""Writes the differential cases of KRIDecimal: seeded random parses, sums, differences,
products, quotients, comparisons and integer conversions at several precisions and
scales. The exact arithmetic is Python's decimal module (libmpdec in Debian's python3);
the reading rules, the precision and scale limits, the rounding half away from zero and
the overflow rules of KRIDecimal are applied here, on top of it.

    /usr/bin/python3 scripts/decimal_cases.py > src/foundation/testdata/decimal_cases.tsv

Each line holds ten tab-separated fields: operation (parse, add, sub, mul, div, cmp,
int), precision, scale and text of the left operand, the same three of the right one
(0, 0 and nothing for parse and int), the expected result (its text, "" for no value;
the comparison -1/0/1; the integer) and the precision and scale of the result.
"""
import random
import sys
from decimal import ROUND_DOWN, ROUND_HALF_UP, Context, Decimal, setcontext

# Wide enough that every sum, difference and product below is exact; quotients are cut
# toward zero far past the digit that decides their rounding.
EXACT = Context(prec=1000, rounding=ROUND_DOWN, Emax=10**6, Emin=-(10**6))
SEED = 20010705
SYSTEM_PAIRS = [(38, 8), (25, 0), (25, 10), (75, 25)]


class Number:
    """Precision, scale and value (None: no value)."""

    def __init__(self, precision, scale, value):
        self.precision, self.scale, self.value = precision, scale, value

    def empty(self):
        return Number(self.precision, self.scale, None)

    def with_value(self, value):
        return Number(self.precision, self.scale, value)

    def integer_digits(self):
        return self.precision - self.scale


def parse(text, precision, scale):
    """The value of text read under precision and scale, or None."""
    if text == "":
        return None
    n, i = len(text), 0
    while i < n and text[i] == " ":
        i += 1
    negative = i < n and text[i] == "-"
    if i < n and text[i] in "+-":
        i += 1
    while i < n and text[i] == "0":
        i += 1
    fraction_start = precision - scale
    digits, position, exponent, point = "", 0, 0, False
    if i < n and text[i] == ".":
        i, point, position, exponent = i + 1, True, fraction_start, -1
        while i < n and text[i] == "0" and position <= precision:
            i, position, exponent = i + 1, position + 1, exponent - 1
    while i < n:
        c = text[i]
        if c in "0123456789":
            limit = precision if point else fraction_start
            if position >= limit:
                if not point:
                    return None
                if position > precision or c < "5":
                    break
            digits += c
            position += 1
        elif c == ".":
            if point:
                return Decimal(0)
            point, exponent, position = True, len(digits) - 1, fraction_start
        else:
            rest = text[i:].lstrip(" ")
            if rest == "":
                break
            return None
        i += 1
    if digits == "":
        return Decimal(0)
    if not point:
        exponent = len(digits) - 1
    return Decimal((1 if negative else 0, tuple(int(d) for d in digits), exponent - len(digits) + 1))


def text_of(value):
    if value is None:
        return ""
    if value == 0:
        return "0"
    return "{:f}".format(value.normalize(EXACT))


def round_to_scale(number, value):
    """value rounded half away from zero to the scale of number; None on overflow."""
    rounded = value.quantize(Decimal(1).scaleb(-number.scale), rounding=ROUND_HALF_UP, context=EXACT)
    if rounded == 0:
        return Decimal(0)
    carried = rounded.adjusted() > value.adjusted()
    if carried and rounded.adjusted() >= number.integer_digits():
        return None
    return rounded


def accumulate(a, b, subtract):
    if b.value is None or b.value == 0:
        return a
    y = b.value.copy_negate() if subtract else b.value
    if a.value is None or a.value == 0:
        return Number(b.precision, b.scale, y)
    x, limit = a.value, a.integer_digits()
    result = EXACT.add(x, y)
    if (x < 0) == (y < 0):
        if result.adjusted() >= limit:
            return a.empty()
    else:
        if result == 0:
            return a.with_value(Decimal(0))
        if y.copy_abs() > x.copy_abs() and y.adjusted() - x.adjusted() > limit + 1:
            return a.empty()
        if result.adjusted() > limit:
            return a.empty()
    if a.scale < b.scale:
        result = round_to_scale(a, result)
    return a.with_value(result)


def multiply(a, b):
    if a.value is None or a.value == 0:
        return a
    if b.value is None:
        return a.empty()
    if b.value == 0:
        return a.with_value(Decimal(0))
    product = EXACT.multiply(a.value, b.value)
    if product.adjusted() >= a.integer_digits():
        return a.empty()
    return a.with_value(round_to_scale(a, product))


def divide(a, b):
    if a.value is None or a.value == 0:
        return a
    if b.value is None or b.value == 0:
        return a.with_value(parse("9" * 50, a.precision, a.scale))
    if a.value.adjusted() - b.value.adjusted() >= a.integer_digits():
        return a.empty()
    quotient = EXACT.divide(a.value, b.value)
    quotient = quotient.quantize(Decimal(1).scaleb(-a.scale - 1), rounding=ROUND_DOWN, context=EXACT)
    if quotient == 0:
        return a.with_value(Decimal(0))
    return a.with_value(round_to_scale(a, quotient))


def compare(a, b):
    if a.value is None or b.value is None:
        return (a.value is not None) - (b.value is not None)
    return (a.value > b.value) - (a.value < b.value)


def to_integer(a):
    if a.value is None:
        return 0
    wrapped = int(a.value) % 2**32  # int() truncates toward zero
    return wrapped - 2**32 if wrapped >= 2**31 else wrapped


def random_pair(rng):
    if rng.random() < 0.5:
        return rng.choice(SYSTEM_PAIRS)
    precision = rng.randint(1, 98)
    return precision, rng.randint(0, precision)


def random_digits(rng, count):
    style = rng.random()
    if style < 0.15:
        return "9" * count
    if style < 0.25:
        return "0" * (count - 1) + str(rng.randint(1, 9)) if count else ""
    return "".join(rng.choice("0123456789") for _ in range(count))


def random_text(rng, precision, scale, integer_room):
    """A number text around the limits of integer_room integer digits and the scale."""
    if rng.random() < 0.05:
        return rng.choice(["0", "-0", "", "0.0"])
    integers = rng.randint(0, integer_room + (1 if rng.random() < 0.1 else 0))
    fractions = rng.randint(0, scale + 2)
    if integers == 0 and fractions == 0:
        integers = 1
    text = random_digits(rng, integers)
    if fractions:
        text += "." + random_digits(rng, fractions)
    if rng.random() < 0.05:
        text = "0" * rng.randint(1, 3) + text
    sign = rng.random()
    return ("-" if sign < 0.4 else "+" if sign < 0.45 else "") + text


def random_operand(rng, pair, halve):
    """Precision, scale and text; halve keeps products of two operands mostly in range."""
    precision, scale = pair or random_pair(rng)
    room = precision - scale
    text = random_text(rng, precision, scale, room // 2 if halve else room)
    return precision, scale, text


def line(op, left, right, result):
    fields = [op, *map(str, left), *map(str, right), *map(str, result)]
    return "\t".join(fields)


def number(operand):
    precision, scale, text = operand
    return Number(precision, scale, parse(text, precision, scale))


BINARY = {
    "add": lambda a, b: accumulate(a, b, False),
    "sub": lambda a, b: accumulate(a, b, True),
    "mul": multiply,
    "div": divide,
}


def cases(rng):
    plan = [("parse", 400), ("add", 550), ("sub", 550), ("mul", 550), ("div", 550), ("cmp", 300), ("int", 200)]
    for op, count in plan:
        for _ in range(count):
            left = random_operand(rng, None, op == "mul")
            if op in ("parse", "int"):
                a = number(left)
                expected = text_of(a.value) if op == "parse" else to_integer(a)
                yield line(op, left, (0, 0, ""), (expected, a.precision, a.scale))
                continue
            same = rng.random() < 0.7
            right = random_operand(rng, left[:2] if same else None, op == "mul")
            a, b = number(left), number(right)
            if op == "cmp":
                yield line(op, left, right, (compare(a, b), a.precision, a.scale))
                continue
            result = BINARY[op](a, b)
            yield line(op, left, right, (text_of(result.value), result.precision, result.scale))


def main():
    setcontext(EXACT)  # so that no operator rounds to the default 28 digits
    rng = random.Random(SEED)
    for row in cases(rng):
        sys.stdout.write(row + "\n")


if __name__ == "__main__":
    main()
